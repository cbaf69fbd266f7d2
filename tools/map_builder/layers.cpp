#include "map_builder/layers.hpp"

#include <cmath>

#include "map_builder/naming.hpp"

namespace {

constexpr std::string_view kPlaceKeys[] = {"NAME", "NAMEASCII", "NAMEALT", "FEATURECLA", "ISO_A2",
                                           "ADM0_A3", "ADM0NAME", "ADM1NAME", "RANK_MAX"};
enum PlaceKey { Name, NameAscii, NameAlt, Featurecla, IsoA2, Adm0A3, Adm0Name, Adm1Name, RankMax };

constexpr std::string_view kShapeKeys[] = {"name", "name_en", "featurecla"};

}  // namespace

std::vector<PlaceRecord> places_from_geojson(const std::vector<GeoFeature>& features) {
    std::vector<PlaceRecord> out;
    out.reserve(features.size());
    for (const GeoFeature& f : features) {
        if (!f.has_geometry || f.parts.empty() || f.parts[0].empty()) continue;
        PlaceRecord r;
        r.name = clean_name(f.text[Name]);
        r.name_ascii = clean_name(f.text[NameAscii]);
        r.name_alt = f.text[NameAlt];
        r.featurecla = f.text[Featurecla];
        r.iso_a2 = f.text[IsoA2];
        r.adm0_a3 = f.text[Adm0A3];
        r.adm0_name = f.text[Adm0Name];
        r.adm1_name = clean_name(f.text[Adm1Name]);
        r.rank_max = f.has_number(RankMax) ? static_cast<std::int64_t>(std::llround(f.number[RankMax])) : 0;
        r.at = f.parts[0][0];
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<ShapeRecord> shapes_from_geojson(const std::vector<GeoFeature>& features) {
    std::vector<ShapeRecord> out;
    out.reserve(features.size());
    for (const GeoFeature& f : features) {
        ShapeRecord r;
        r.name = clean_name(f.text[1].empty() ? f.text[0] : f.text[1]);
        r.featurecla = f.text[2];
        r.parts = f.parts;
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<PlaceRecord> read_places(const std::filesystem::path& path) {
    return places_from_geojson(read_geojson(path, kPlaceKeys));
}

std::vector<ShapeRecord> read_shapes(const std::filesystem::path& path) {
    return shapes_from_geojson(read_geojson(path, kShapeKeys));
}
