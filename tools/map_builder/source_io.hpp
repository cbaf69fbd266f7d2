#pragma once
// Reading the source files: gzip-compressed or plain text, GeoJSON feature collections.

#include <cmath>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/geometry.hpp"

// A source that is missing or does not hold what the builder needs. what() names the file.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of a file; gzip data is decompressed, other files are read as they are.
std::string read_source_text(const std::filesystem::path& path);

// One GeoJSON feature with the requested properties. Polygons keep their outer rings only.
struct GeoFeature {
    std::vector<std::string> text;    // per requested key: the string value, or empty
    std::vector<double> number;       // per requested key: the numeric value, or NaN
    std::vector<std::vector<Point>> parts;
    bool area = false;                // Polygon / MultiPolygon
    bool has_geometry = false;

    [[nodiscard]] bool has_number(std::size_t key) const { return !std::isnan(number[key]); }
};

// Parses a FeatureCollection. `label` names the source in error messages.
std::vector<GeoFeature> parse_geojson(std::string_view text, std::span<const std::string_view> keys,
                                      const std::string& label);
std::vector<GeoFeature> read_geojson(const std::filesystem::path& path, std::span<const std::string_view> keys);
