#include "map_builder/layers.hpp"

#include <simdjson.h>

#include <algorithm>
#include <cmath>

#include "map_builder/naming.hpp"

namespace {

constexpr std::string_view kPlaceKeys[] = {"NAME",     "NAMEASCII", "NAMEALT",  "FEATURECLA", "ISO_A2", "ADM0_A3",
                                           "ADM0NAME", "ADM1NAME",  "RANK_MAX", "NAME_RU",    "POP_MAX", "NAME_ZH", "NAME_EN"};
enum PlaceKey { Name, NameAscii, NameAlt, Featurecla, IsoA2, Adm0A3, Adm0Name, Adm1Name, RankMax, NameRu, PopMax, NameZh, NameEn };
constexpr std::string_view kSummitKeys[] = {"name", "featurecla", "elevation"};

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
        r.name_ru = clean_name(f.text[NameRu]);
        r.name_zh = clean_name(f.text[NameZh]);
        r.name_en = clean_name(f.text[NameEn]);
        r.population = f.has_number(PopMax) ? static_cast<std::int64_t>(std::llround(f.number[PopMax])) : 0;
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

std::vector<SummitRecord> read_summits(const std::filesystem::path& path) {
    std::vector<SummitRecord> out;
    for (const GeoFeature& f : read_geojson(path, kSummitKeys)) {
        if (!f.has_geometry || f.parts.empty() || f.parts[0].empty()) continue;
        out.push_back({clean_name(f.text[0]), f.text[1], f.has_number(2) ? f.number[2] : 0.0, f.parts[0][0]});
    }
    return out;
}

std::vector<ShapeRecord> read_kraje(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".geojson" && stem.starts_with("CZ-")) files.push_back(entry.path());
    }
    if (ec) throw SourceError(dir.string() + ": cannot be read (" + ec.message() + ")");
    std::sort(files.begin(), files.end());
    std::vector<ShapeRecord> out;
    for (const auto& file : files) {
        // One Feature a file: read as a collection of one.
        const std::string text = "{\"type\":\"FeatureCollection\",\"features\":[" + read_source_text(file) + "]}";
        for (GeoFeature& f : parse_geojson(text, {}, file.string()))
            if (f.area && !f.parts.empty()) out.push_back({file.stem().string(), "Kraj", std::move(f.parts)});
    }
    return out;
}

std::vector<TownRecord> read_towns(const std::filesystem::path& path) {
    const std::string text = read_source_text(path);
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    simdjson::dom::array list;
    if (parser.parse(padded).get(list)) throw SourceError(path.string() + ": not a list of places");
    std::vector<TownRecord> out;
    for (simdjson::dom::element e : list) {
        std::string_view name;
        std::string_view code;
        std::int64_t population = 0;
        double lon = 0;
        double lat = 0;
        if (e["name"].get_string().get(name) || e["population"].get_int64().get(population) ||
            e["lon"].get_double().get(lon) || e["lat"].get_double().get(lat))
            throw SourceError(path.string() + ": a place without name, population or position");
        if (e["featureCode"].get_string().get(code)) code = {};
        if (!std::isfinite(lon) || !std::isfinite(lat) || std::abs(lon) > 180 || std::abs(lat) > 90) continue;
        out.push_back({clean_name(name), std::string(code), population, {lon, lat}});
    }
    return out;
}
