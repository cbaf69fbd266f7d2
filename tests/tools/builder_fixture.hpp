#pragma once
// A complete, tiny source tree for the map builder: three levels of countries, places, lakes and
// rivers, and the name sources, written into a temporary directory.

#include <filesystem>

#include "map_builder/output.hpp"

// Writes the fixture below `root` and returns the paths the builder takes.
SourcePaths write_builder_fixture(const std::filesystem::path& root);

// Writes `text` gzip-compressed.
void write_gzip_file(const std::filesystem::path& path, std::string_view text);
