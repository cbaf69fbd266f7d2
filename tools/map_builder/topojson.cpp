#include "map_builder/topojson.hpp"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "map_builder/source_io.hpp"

namespace {

// What the choice of a polygon's bounding ring needs to know of an arc.
struct ArcFacts {
    double turn = 0.0;                                             // net change of unwrapped longitude
    double least_abs_y = std::numeric_limits<double>::infinity();  // nearest approach to the equator
};

std::vector<ArcFacts> arc_facts(const std::vector<std::vector<Point>>& arcs) {
    std::vector<ArcFacts> facts(arcs.size());
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        const auto& arc = arcs[i];
        for (std::size_t j = 0; j < arc.size(); ++j) {
            facts[i].least_abs_y = std::min(facts[i].least_abs_y, std::abs(arc[j].y));
            if (j > 0) {
                const double d = arc[j].x - arc[j - 1].x;
                facts[i].turn += std::abs(d) > 180.0 ? d - 360.0 * std::round(d / 360.0) : d;
            }
        }
    }
    return facts;
}

struct Decoder {
    const std::string& label;
    std::vector<TopoFeature>& out;
    std::size_t arc_count;
    const std::vector<ArcFacts>& facts;

    bool around_pole(const std::vector<int>& ring) const {
        double turn = 0.0;
        for (int index : ring) turn += index < 0 ? -facts[static_cast<std::size_t>(~index)].turn
                                                  : facts[static_cast<std::size_t>(index)].turn;
        return std::abs(turn) > 180.0;
    }

    double least_abs_y(const std::vector<int>& ring) const {
        double least = std::numeric_limits<double>::infinity();
        for (int index : ring)
            least = std::min(least, facts[static_cast<std::size_t>(index < 0 ? ~index : index)].least_abs_y);
        return least;
    }

    [[noreturn]] void fail(const std::string& what) const { throw SourceError(label + ": " + what); }

    std::vector<int> ring(simdjson::dom::element element) const {
        simdjson::dom::array indices;
        if (element.get_array().get(indices)) fail("a ring is not a list of arc indices");
        std::vector<int> result;
        result.reserve(indices.size());
        for (simdjson::dom::element index : indices) {
            std::int64_t i = 0;
            if (index.get_int64().get(i)) fail("an arc index is not an integer");
            const std::int64_t arc = i < 0 ? ~i : i;
            if (arc >= static_cast<std::int64_t>(arc_count)) fail("an arc index is out of range");
            result.push_back(static_cast<int>(i));
        }
        return result;
    }

    void polygon(simdjson::dom::element rings, TopoFeature& feature) const {
        simdjson::dom::array list;
        if (rings.get_array().get(list)) fail("a polygon is not a list of rings");
        if (list.size() == 0) return;
        std::vector<int> outer = ring(list.at(0).value_unsafe());
        if (around_pole(outer)) {
            double least = least_abs_y(outer);
            for (std::size_t i = 1; i < list.size(); ++i) {
                std::vector<int> inner = ring(list.at(i).value_unsafe());
                if (!around_pole(inner)) continue;
                const double y = least_abs_y(inner);
                if (y < least) {
                    least = y;
                    outer = std::move(inner);
                }
            }
        }
        feature.outer_rings.push_back(std::move(outer));
    }

    void geometry(simdjson::dom::element g) const {
        std::string_view type;
        simdjson::dom::element type_element;
        if (g["type"].get(type_element)) fail("a geometry without type");
        if (!type_element.is_null() && type_element.get_string().get(type)) fail("a geometry type is not a text");
        if (type == "GeometryCollection") {
            simdjson::dom::array members;
            if (g["geometries"].get_array().get(members)) fail("a GeometryCollection without geometries");
            for (simdjson::dom::element member : members) geometry(member);
            return;
        }
        TopoFeature feature;
        simdjson::dom::element id;
        if (!g["id"].get(id)) {
            std::string_view text;
            std::int64_t number = 0;
            if (!id.get_string().get(text)) feature.id = std::string(text);
            else if (!id.get_int64().get(number)) feature.id = std::to_string(number);
        }
        std::string_view name;
        if (!g["properties"]["name"].get_string().get(name)) feature.name = std::string(name);
        simdjson::dom::array arcs;
        if (type == "Polygon") {
            if (g["arcs"].get_array().get(arcs)) fail("a Polygon without arcs");
            polygon(g["arcs"].value_unsafe(), feature);
        } else if (type == "MultiPolygon") {
            if (g["arcs"].get_array().get(arcs)) fail("a MultiPolygon without arcs");
            for (simdjson::dom::element p : arcs) polygon(p, feature);
        }
        // Points, lines and null geometries carry no area; such features keep no rings.
        out.push_back(std::move(feature));
    }
};

}  // namespace

TopoJson decode_topojson(std::string_view text, std::string_view object_name, const std::string& label) {
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    simdjson::dom::element doc;
    if (auto error = parser.parse(padded).get(doc))
        throw SourceError(label + ": not valid JSON (" + simdjson::error_message(error) + ")");
    std::string_view type;
    if (doc["type"].get_string().get(type) || type != "Topology") throw SourceError(label + ": not a TopoJSON Topology");

    bool quantized = false;
    double sx = 1;
    double sy = 1;
    double tx = 0;
    double ty = 0;
    simdjson::dom::element transform;
    if (!doc["transform"].get(transform)) {
        simdjson::dom::array scale;
        simdjson::dom::array translate;
        if (transform["scale"].get_array().get(scale) || transform["translate"].get_array().get(translate) ||
            scale.size() < 2 || translate.size() < 2 || scale.at(0).get_double().get(sx) ||
            scale.at(1).get_double().get(sy) || translate.at(0).get_double().get(tx) ||
            translate.at(1).get_double().get(ty))
            throw SourceError(label + ": malformed transform");
        quantized = true;
    }

    TopoJson topo;
    simdjson::dom::array arcs;
    if (doc["arcs"].get_array().get(arcs)) throw SourceError(label + ": a Topology without arcs");
    topo.arcs.reserve(arcs.size());
    for (simdjson::dom::element arc : arcs) {
        simdjson::dom::array positions;
        if (arc.get_array().get(positions)) throw SourceError(label + ": an arc is not a list of positions");
        std::vector<Point> points;
        points.reserve(positions.size());
        // Quantized arcs hold the first position and then differences to the previous one.
        double qx = 0;
        double qy = 0;
        for (simdjson::dom::element position : positions) {
            simdjson::dom::array xy;
            double x = 0;
            double y = 0;
            if (position.get_array().get(xy) || xy.size() < 2 || xy.at(0).get_double().get(x) ||
                xy.at(1).get_double().get(y))
                throw SourceError(label + ": an arc position is not [x, y]");
            if (quantized) {
                qx += x;
                qy += y;
                points.push_back({qx * sx + tx, qy * sy + ty});
            } else {
                points.push_back({x, y});
            }
        }
        topo.arcs.push_back(std::move(points));
    }

    simdjson::dom::element object;
    if (doc["objects"][object_name].get(object))
        throw SourceError(label + ": the Topology has no object \"" + std::string(object_name) + "\"");
    const std::vector<ArcFacts> facts = arc_facts(topo.arcs);
    Decoder decoder{label, topo.features, topo.arcs.size(), facts};
    decoder.geometry(object);
    return topo;
}

std::vector<Point> assemble_ring(const std::vector<std::vector<Point>>& arcs, const std::vector<int>& ring) {
    std::vector<Point> points;
    std::size_t total = 0;
    for (int index : ring) total += arcs[static_cast<std::size_t>(index < 0 ? ~index : index)].size();
    points.reserve(total);
    for (int index : ring) {
        const auto& arc = arcs[static_cast<std::size_t>(index < 0 ? ~index : index)];
        if (arc.empty()) continue;
        // Consecutive arcs share their joining point; it is kept once.
        const bool skip_first = !points.empty();
        if (index >= 0) {
            points.insert(points.end(), arc.begin() + (skip_first ? 1 : 0), arc.end());
        } else {
            points.insert(points.end(), arc.rbegin() + (skip_first ? 1 : 0), arc.rend());
        }
    }
    return points;
}
