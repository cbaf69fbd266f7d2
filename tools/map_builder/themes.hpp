#pragma once
// The thematic content of the map: Czech towns, the kraje, seas and oceans, mountain ranges,
// deserts, islands, peninsulas and summits, each under its curated Czech name.

#include <cstdint>
#include <string>
#include <vector>

#include "map_builder/builder.hpp"

// Towns of at least this many people are places of Czechia.
inline constexpr std::int64_t kCzechTownPopulation = 10000;
// Czech towns of at least this many people are at Medium too (with the seats of the kraje): at the
// zoom where Medium starts Czechia is some hundred pixels wide, and every town there made it one
// black blot of dots and borders. The Czech starter sets ask for no smaller town.
inline constexpr std::int64_t kMediumCzechTownPopulation = 30000;
// Czech towns of at least this many people are at Low too (with the seats of the kraje).
inline constexpr std::int64_t kLowCzechTownPopulation = 50000;
// The seats of the kraje rank at least this high, so that every level draws them among the
// prominent places.
inline constexpr std::int64_t kSeatRank = 9;

// Rank of a place by its population, on the scale of Natural Earth's RANK_MAX (0..14).
std::int64_t rank_for_population(std::int64_t population);

// The Czech towns of GeoNames as places of the source's kind, most populous first: towns of at
// least kCzechTownPopulation (sections of a city are no towns), Praha as the capital, the seats of
// the kraje as regional capitals ranked at least kSeatRank. Names are GeoNames' own; the curated
// place table gives the Czech ones where GeoNames writes English ("Prague", "Pilsen").
std::vector<PlaceRecord> czech_town_places(const std::vector<TownRecord>& towns);

// Whether a place of the source's kind is the seat of a kraj (by its Czech name).
bool is_kraj_seat(std::string_view czech_name);

// The curated physical features at one level, merged by Czech name, in the order of the tables.
// `facts` (when given) receives what each is.
std::vector<NamedShape> custom_areas(const ThemeSources& themes, double tolerance, std::vector<AreaFacts>* facts);

// The kraje at one level, under their official names.
std::vector<NamedShape> kraje_shapes(const ThemeSources& themes, double tolerance);

// The Caspian Sea as a lake (it is among the seas of the source); no parts when the source lacks it.
NamedShape caspian_sea(const ThemeSources& themes, double tolerance);

struct Summit {
    std::string name;
    Point at;
    double elevation = 0.0;
};
// The curated summits, highest first; of several summits of one source name, the highest.
std::vector<Summit> summits(const ThemeSources& themes);
