#pragma once
// The quiz sets that come with the map.

#include <array>
#include <string>
#include <vector>

#include "map_builder/builder.hpp"

struct StarterSet {
    std::string name;       // also the file name, without ".json"
    std::string continent;  // the region text
    // polygons, blue_polygons, points, lines
    std::array<std::vector<std::string>, 4> items;
    std::vector<std::string> custom;  // new_polygons: custom areas of the builder
};

// A test needs ten distinct places for its first round and eleven for every later one.
inline constexpr std::size_t kMinimumDistinctPlaces = 11;
// Test mode counts the names of every kind but the custom areas: at least ten of them.
inline constexpr std::size_t kMinimumCountedEntries = 10;

// Distinct (kind, name) pairs of a set.
std::size_t distinct_places(const StarterSet& set);

// The sets, every name taken from the High level; a set that would fall short of
// kMinimumDistinctPlaces is left out with a warning.
std::vector<StarterSet> make_starter_sets(const World& world, std::vector<std::string>& warnings);
