#pragma once
// Decoding TopoJSON: shared arcs (delta-encoded and quantized, or absolute), geometries that
// refer to them by index (~i for arc i walked backwards).

#include <string>
#include <string_view>
#include <vector>

#include "geometry/geometry.hpp"

struct TopoFeature {
    std::string id;    // "id" as text; empty when absent
    std::string name;  // properties.name; empty when absent
    // The outer ring of every polygon, as arc indices. Holes are dropped. A polygon that reaches a
    // pole (its outer ring goes around it) takes instead, of its rings around a pole, the one that
    // comes farthest from the pole: closed through the pole, that ring bounds the area on the
    // flat map, and the rings nearer the pole would only cut holes.
    std::vector<std::vector<int>> outer_rings;
};

struct TopoJson {
    std::vector<std::vector<Point>> arcs;  // decoded positions
    std::vector<TopoFeature> features;
};

// Decodes the named object of a Topology (a GeometryCollection or a single geometry). Throws
// SourceError with `label` in the message.
TopoJson decode_topojson(std::string_view text, std::string_view object_name, const std::string& label);

// The points of one ring: the arcs joined in order, the shared point between two arcs once.
std::vector<Point> assemble_ring(const std::vector<std::vector<Point>>& arcs, const std::vector<int>& ring);
