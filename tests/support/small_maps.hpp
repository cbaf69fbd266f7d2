#pragma once
// A small but complete "maps" directory: a dozen countries laid out on a grid over central Europe,
// two lakes, two rivers, six cities, the catalogue and three quiz sets. For tests that run the
// whole program or its loaders on files.

#include <filesystem>
#include <string>
#include <vector>

#include "geometry/geometry.hpp"

struct SmallCountry {
    std::string name;
    double min_x, min_y, max_x, max_y;  // map units (degrees)
};

// The countries of the fixture, each a rectangle in map units.
const std::vector<SmallCountry>& small_countries();

struct SmallCity {
    std::string name;
    Point at;
    int rank;
    bool capital;
};
const std::vector<SmallCity>& small_cities();

// Writes the fixture below `maps_dir` (created when missing). The sets: "Střední Evropa" (every
// country and city: enough for test mode), "Malý kvíz" (three places) and "Řeky a jezera".
void write_small_maps(const std::filesystem::path& maps_dir);
