// parse_kind_map, the in-memory reader that the fuzz target drives, reads as load_kind_map does.

#include <gtest/gtest.h>

#include "mapdata/json_io.hpp"
#include "mapdata/map_data.hpp"
#include "support/small_maps.hpp"
#include "support/test_support.hpp"

namespace {

TEST(ParseKindMap, ReadsTheSameAsLoadKindMapAndNamesTheGivenPath) {
    TempDir dir;
    write_small_maps(dir / "maps");
    for (Kind kind : kAllKinds) {
        const std::filesystem::path path = map_file_path(dir / "maps", kHighLevel, kind);
        const auto from_file = load_kind_map(path, kind);
        const auto from_text = parse_kind_map(read_test_file(path), kind, path);
        ASSERT_EQ(from_text->size(), from_file->size()) << path;
        for (std::size_t i = 0; i < from_file->size(); ++i) {
            const auto& a = (*from_file)[i];
            const auto& b = (*from_text)[i];
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.feature.point, b.feature.point);
            EXPECT_EQ(a.feature.rank, b.feature.rank);
            ASSERT_EQ(a.feature.geometry.size(), b.feature.geometry.size()) << a.name;
            for (std::size_t p = 0; p < a.feature.geometry.size(); ++p) {
                EXPECT_EQ(a.feature.geometry[p].points, b.feature.geometry[p].points) << a.name;
                EXPECT_EQ(a.feature.geometry[p].bbox, b.feature.geometry[p].bbox) << a.name;
            }
        }
    }
    try {
        parse_kind_map(R"({"Praha": {"geometry": [1, 2], "rank": "2", "capital": true}})", Kind::Points, "jinde/cities.json");
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.path(), "jinde/cities.json");
        EXPECT_EQ(std::string(e.what()), "Soubor jinde/cities.json: prvek „Praha“: „rank“ musí být celé číslo");
    }
}

}  // namespace
