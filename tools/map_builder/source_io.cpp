#include "map_builder/source_io.hpp"

#include <simdjson.h>
#include <zlib.h>

#include <cstdio>
#include <limits>
#include <memory>

namespace {

struct GzCloser {
    void operator()(gzFile f) const { gzclose(f); }
};

void read_points(simdjson::dom::array coords, std::vector<Point>& out, const std::string& label) {
    out.clear();
    out.reserve(coords.size());
    for (simdjson::dom::element pos : coords) {
        simdjson::dom::array xy;
        if (pos.get_array().get(xy) || xy.size() < 2) throw SourceError(label + ": a position is not [x, y]");
        double x = 0;
        double y = 0;
        if (xy.at(0).get_double().get(x) || xy.at(1).get_double().get(y))
            throw SourceError(label + ": a coordinate is not a number");
        out.push_back({x, y});
    }
}

void read_geometry(simdjson::dom::element geometry, GeoFeature& feature, const std::string& label) {
    if (geometry.is_null()) return;
    std::string_view type;
    simdjson::dom::array coords;
    if (geometry["type"].get_string().get(type) || geometry["coordinates"].get_array().get(coords))
        throw SourceError(label + ": a geometry without type or coordinates");
    feature.has_geometry = true;
    auto add = [&](simdjson::dom::element points) {
        simdjson::dom::array arr;
        if (points.get_array().get(arr)) throw SourceError(label + ": malformed coordinates");
        feature.parts.emplace_back();
        read_points(arr, feature.parts.back(), label);
    };
    auto outer_ring = [&](simdjson::dom::element polygon) {
        simdjson::dom::array rings;
        if (polygon.get_array().get(rings)) throw SourceError(label + ": malformed polygon");
        if (rings.size() > 0) add(rings.at(0).value_unsafe());
    };
    if (type == "Point") {
        feature.parts.emplace_back();
        double x = 0;
        double y = 0;
        if (coords.size() < 2 || coords.at(0).get_double().get(x) || coords.at(1).get_double().get(y))
            throw SourceError(label + ": a point is not [x, y]");
        feature.parts.back().push_back({x, y});
    } else if (type == "LineString") {
        feature.parts.emplace_back();
        read_points(coords, feature.parts.back(), label);
    } else if (type == "MultiLineString") {
        for (simdjson::dom::element line : coords) add(line);
    } else if (type == "Polygon") {
        feature.area = true;
        outer_ring(geometry["coordinates"].value_unsafe());
    } else if (type == "MultiPolygon") {
        feature.area = true;
        for (simdjson::dom::element polygon : coords) outer_ring(polygon);
    } else {
        feature.has_geometry = false;  // other types carry nothing the map uses
    }
}

}  // namespace

std::string read_source_text(const std::filesystem::path& path) {
    std::unique_ptr<gzFile_s, GzCloser> file(gzopen(path.c_str(), "rb"));
    if (!file) throw SourceError(path.string() + ": cannot be opened");
    gzbuffer(file.get(), 1 << 17);
    std::string text;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) text.reserve(static_cast<std::size_t>(size) * 4);
    char buffer[1 << 16];
    for (;;) {
        const int n = gzread(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            int code = 0;
            const char* message = gzerror(file.get(), &code);
            throw SourceError(path.string() + ": cannot be read (" + (message ? message : "zlib error") + ")");
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::vector<GeoFeature> parse_geojson(std::string_view text, std::span<const std::string_view> keys,
                                      const std::string& label) {
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    simdjson::dom::element doc;
    if (auto error = parser.parse(padded).get(doc))
        throw SourceError(label + ": not valid JSON (" + simdjson::error_message(error) + ")");
    simdjson::dom::array features;
    if (doc["features"].get_array().get(features)) throw SourceError(label + ": not a GeoJSON FeatureCollection");

    std::vector<GeoFeature> out;
    out.reserve(features.size());
    for (simdjson::dom::element f : features) {
        GeoFeature feature;
        feature.text.assign(keys.size(), std::string());
        feature.number.assign(keys.size(), std::numeric_limits<double>::quiet_NaN());
        simdjson::dom::object props;
        if (!f["properties"].get_object().get(props)) {
            for (std::size_t k = 0; k < keys.size(); ++k) {
                simdjson::dom::element value;
                if (props[keys[k]].get(value)) continue;
                switch (value.type()) {
                case simdjson::dom::element_type::STRING:
                    feature.text[k] = std::string(value.get_string().value_unsafe());
                    break;
                case simdjson::dom::element_type::INT64:
                case simdjson::dom::element_type::UINT64:
                case simdjson::dom::element_type::DOUBLE:
                    feature.number[k] = value.get_double().value_unsafe();
                    break;
                case simdjson::dom::element_type::BOOL:
                    feature.number[k] = value.get_bool().value_unsafe() ? 1.0 : 0.0;
                    break;
                default:
                    break;
                }
            }
        }
        simdjson::dom::element geometry;
        if (!f["geometry"].get(geometry)) read_geometry(geometry, feature, label);
        out.push_back(std::move(feature));
    }
    return out;
}

std::vector<GeoFeature> read_geojson(const std::filesystem::path& path, std::span<const std::string_view> keys) {
    return parse_geojson(read_source_text(path), keys, path.string());
}
