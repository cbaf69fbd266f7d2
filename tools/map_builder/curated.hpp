#pragma once
// The builder's own name tables: what the sources lack or spell wrongly for a Czech user.

#include <span>
#include <string_view>

// Territories of the TopoJSON without an ISO code, by their English name there.
struct CuratedTerritory {
    std::string_view source_name;
    std::string_view czech;
    std::string_view region;     // as world-countries: "Europe", "Africa", "Asia", ...
    std::string_view subregion;
    bool independent;            // counts among the states of its region in the starter sets
};
std::span<const CuratedTerritory> curated_territories();

// A place of Natural Earth (NAME and ISO_A2 as in the source) and its Czech name.
struct CuratedPlace {
    std::string_view source_name;
    std::string_view iso_a2;
    std::string_view czech;
};
std::span<const CuratedPlace> curated_places();

// Places that the source marks "Admin-0 capital" although they are no national capital (any more).
std::span<const CuratedPlace> not_capitals();

// A lake or river name of Natural Earth (compared by match_key) and its Czech name. Several
// spellings may lead to one Czech name; their features then merge.
struct CuratedName {
    std::string_view source_name;
    std::string_view czech;
};
std::span<const CuratedName> curated_lakes();
std::span<const CuratedName> curated_rivers();
