// Builds the real world map, when its sources are at hand, and checks what the program relies on.
//
// Sources: the Natural Earth directory (default ../shared/naturalearth beside the repository, or
// GEOQUIZ_NATURALEARTH) and the npm packages world-atlas, world-countries and cldr-dates-full in a
// node_modules directory (default <build>/npm/node_modules, else build/npm/node_modules of the
// repository, as scripts/make_maps.sh installs them; or GEOQUIZ_NPM). Install them with:
//   npm install --prefix <build>/npm --no-audit --no-fund world-atlas@2 world-countries@5 cldr-dates-full@48

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "map_builder/output.hpp"
#include "map_builder/starter_sets.hpp"
#include "mapdata/map_data.hpp"
#include "mapdata/term_lists.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace {

fs::path from_env(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path(fallback);
}

std::size_t position(const KindMap& map, std::string_view name) {
    for (std::size_t i = 0; i < map.size(); ++i)
        if (map[i].name == name) return i;
    return map.size();
}

TEST(RealMaps, HighLevelHoldsEveryCatalogueAndSetName) {
    SourcePaths paths;
    paths.naturalearth = from_env("GEOQUIZ_NATURALEARTH", GEOQUIZ_DEFAULT_NATURALEARTH);
    paths.npm = from_env("GEOQUIZ_NPM", GEOQUIZ_DEFAULT_NPM);
    if (!std::getenv("GEOQUIZ_NPM") && !fs::exists(paths.npm)) paths.npm = GEOQUIZ_FALLBACK_NPM;
    if (!fs::exists(paths.naturalearth / "ne_10m_populated_places.geojson.gz") ||
        !fs::exists(paths.npm / "world-atlas" / "countries-10m.json") ||
        !fs::exists(paths.npm / "world-countries" / "countries.json"))
        GTEST_SKIP() << "real sources not found in " << paths.naturalearth << " and " << paths.npm
                     << "; run scripts/make_maps.sh once (it installs the npm packages into <build>/npm), "
                        "or set GEOQUIZ_NATURALEARTH and GEOQUIZ_NPM";

    TempDir dir;
    const fs::path maps = dir / "maps";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(run_builder(paths, maps, {}, out, err), 0) << err.str();

    const MapData high = load_data(kHighLevel, maps);
    const TermLists catalogue = read_catalogue(maps);
    for (const auto& [kind, list] : catalogue.lists()) {
        EXPECT_EQ(list.size(), high[kind].size()) << kind_key(kind);
        for (const std::string& name : list) EXPECT_TRUE(high[kind].contains(name)) << kind_key(kind) << ": " << name;
    }
    for (std::string_view level : {kMediumLevel, kLowLevel}) {
        const MapData lower = load_data(level, maps);
        for (Kind kind : kAllKinds)
            for (const auto& entry : lower[kind])
                EXPECT_TRUE(high[kind].contains(entry.name)) << level << " " << kind_key(kind) << ": " << entry.name;
    }

    std::vector<std::string> warnings;
    const auto sets = list_learning_sets(maps, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    std::set<std::string> set_names;
    for (const SetFile& file : sets) {
        set_names.insert(file.display_name);
        std::size_t counted = 0;
        std::set<std::pair<Kind, std::string>> distinct;
        for (const auto& [kind, list] : file.set.items.lists()) {
            if (kind != Kind::NewPolygons) counted += list.size();
            for (const std::string& name : list) {
                EXPECT_TRUE(high[kind].contains(name)) << file.file_name << " " << kind_key(kind) << ": " << name;
                distinct.insert({kind, name});
            }
        }
        EXPECT_GE(counted, 10u) << file.file_name << " cannot reach test mode";
        EXPECT_GE(distinct.size(), kMinimumDistinctPlaces) << file.file_name;
        EXPECT_FALSE(file.set.continent.empty()) << file.file_name;
    }
    for (const char* name : {"Státy Evropy", "Státy Afriky", "Státy Asie", "Státy Ameriky", "Hlavní města světa",
                             "Největší města Česka", "Velké řeky světa", "Řeky Evropy", "Velká jezera světa", "Česko"})
        EXPECT_TRUE(set_names.count(name)) << name;

    // Names a Czech user looks for.
    for (const char* name : {"Česko", "Německo", "Rusko", "Bolívie", "DR Kongo", "Kosovo", "Vatikán", "Lesotho"})
        EXPECT_TRUE(high[Kind::Polygons].contains(name)) << name;
    for (const char* name : {"Praha", "Plzeň", "Ústí nad Labem", "České Budějovice", "Hradec Králové", "Vídeň", "Řím",
                             "Mnichov", "Benátky", "Drážďany", "Tokio"})
        EXPECT_TRUE(high[Kind::Points].contains(name)) << name;
    for (const char* name : {"Dunaj", "Labe", "Vltava", "Odra", "Rýn", "Volha", "Nil", "Amazonka"})
        EXPECT_TRUE(high[Kind::Lines].contains(name)) << name;
    for (const char* name : {"Bajkal", "Ladožské jezero"}) EXPECT_TRUE(high[Kind::BluePolygons].contains(name)) << name;
    ASSERT_NE(high[Kind::Points].find("Praha"), nullptr);
    EXPECT_TRUE(high[Kind::Points].find("Praha")->capital);
    EXPECT_FALSE(high[Kind::Points].find("Plzeň")->capital);

    // Enclaves come after the country around them, so they paint over it.
    const KindMap& polygons = high[Kind::Polygons];
    EXPECT_LT(position(polygons, "Itálie"), position(polygons, "San Marino"));
    EXPECT_LT(position(polygons, "Itálie"), position(polygons, "Vatikán"));
    EXPECT_LT(position(polygons, "Jihoafrická republika"), position(polygons, "Lesotho"));
}

}  // namespace
