#pragma once
// The Natural Earth layers as records: populated places, lakes, rivers.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/geometry.hpp"
#include "map_builder/source_io.hpp"

struct PlaceRecord {
    std::string name;        // NAME
    std::string name_ascii;  // NAMEASCII
    std::string name_alt;    // NAMEALT, alternatives separated by "|"
    std::string featurecla;  // FEATURECLA
    std::string iso_a2;      // ISO_A2 ("-99" when none)
    std::string adm0_a3;     // ADM0_A3
    std::string adm0_name;   // ADM0NAME
    std::string adm1_name;   // ADM1NAME
    std::int64_t rank_max = 0;
    Point at;                // the geometry's point
};

struct ShapeRecord {
    std::string name;        // the cleaned name the builder goes by (name_en before name for rivers)
    std::string featurecla;
    std::vector<std::vector<Point>> parts;  // outer rings or lines
};

std::vector<PlaceRecord> places_from_geojson(const std::vector<GeoFeature>& features);
std::vector<ShapeRecord> shapes_from_geojson(const std::vector<GeoFeature>& features);

std::vector<PlaceRecord> read_places(const std::filesystem::path& path);
// Lakes and rivers. A "name_en" property, where the layer has one, is preferred to "name".
std::vector<ShapeRecord> read_shapes(const std::filesystem::path& path);

