#include "mapview/map_drawing.hpp"

#include <algorithm>
#include <vector>

#include "mapview/visible_features.hpp"
#include "platform/band_pool.hpp"
#include "platform/canvas.hpp"
#include "platform/rect.hpp"
#include "platform/surface.hpp"

namespace {

// Rows of a band at the least: thinner bands cost more in walking the parts than they gain.
constexpr int kMinBandRows = 24;
// Bands per thread, so that a thread done with a sparse band takes another.
constexpr int kBandsPerThread = 3;
// Parts and dots further than this from a band's rows paint nothing in it (outlines and
// anti-aliased edges reach a pixel and a half beyond the points).
constexpr double kBandMargin = 2.0;

// One frame's visible features, enumerated once and then drawn band by band.
struct FrameParts {
    struct Part {
        std::size_t first;
        std::size_t count;
        Box bounds;
    };
    struct Dot {
        Point at;
        double radius;
        Rgb colour;
    };
    std::vector<Point> points;
    std::vector<Part> land;
    std::vector<Part> lines;
    std::vector<Part> lakes;
    std::vector<Dot> dots;

    void clear() {
        points.clear();
        land.clear();
        lines.clear();
        lakes.clear();
        dots.clear();
    }
    void add(std::vector<Part>& to, std::span<const Point> part) {
        to.push_back({points.size(), part.size(), bounds_of(part)});
        points.insert(points.end(), part.begin(), part.end());
    }
    [[nodiscard]] std::span<const Point> of(const Part& p) const { return {points.data() + p.first, p.count}; }
};

FrameParts& frame_parts() {
    thread_local FrameParts parts;
    return parts;
}

bool outside_rows(const Box& b, int row0, int row1) {
    return b.max_y < row0 - kBandMargin || b.min_y > row1 + kBandMargin;
}

// Everything of the base map in the rows [row0, row1) of the map surface, the sea first.
void draw_band(Surface& map, const FrameParts& parts, int row0, int row1) {
    Canvas canvas(map, row0, row1);
    canvas.fill_rect(Rect{0, row0, map.width(), row1 - row0}, kSeaColour);
    // Land: fill, then the outline as an open polyline through the same points.
    for (const FrameParts::Part& p : parts.land) {
        if (outside_rows(p.bounds, row0, row1)) continue;
        canvas.fill_polygon_solid(parts.of(p), p.bounds, kLandColour, true);
        canvas.aa_polyline(parts.of(p), false, kBlack);
    }
    for (const FrameParts::Part& p : parts.lines) {
        if (outside_rows(p.bounds, row0, row1)) continue;
        canvas.aa_polyline(parts.of(p), false, kLineColour);
    }
    for (const FrameParts::Part& p : parts.lakes) {
        if (outside_rows(p.bounds, row0, row1)) continue;
        canvas.fill_polygon(parts.of(p), p.bounds, kLakeColour);
    }
    for (const FrameParts::Dot& d : parts.dots) {
        if (d.at.y + d.radius < row0 - kBandMargin || d.at.y - d.radius > row1 + kBandMargin) continue;
        canvas.fill_circle(d.at, d.radius, d.colour);
    }
}

}  // namespace

double point_radius(int level, bool capital) { return capital ? 2.0 + 1.5 * level : 1.0 + level / 2.0; }

int base_map_bands(int height, int threads) {
    if (threads <= 1 || height <= 0) return 1;
    return std::clamp(height / kMinBandRows, 1, threads * kBandsPerThread);
}

void draw_base_map(Viewport& view, CustomAreas custom_areas) {
    BandPool& pool = BandPool::shared();
    draw_base_map(view, custom_areas, pool, base_map_bands(view.draw_surface.height(), pool.threads()));
}

void draw_base_map(Viewport& view, CustomAreas custom_areas, BandPool& pool, int bands) {
    view.highlight_surface.clear();
    view.choose_level();

    FrameParts& parts = frame_parts();
    parts.clear();
    get_visible_polygons(view, [&](std::span<const Point> ring, const std::string&) {
        if (ring.size() >= 3) parts.add(parts.land, ring);
    });
    get_visible_lines(view, [&](std::span<const Point> line, const std::string&) {
        if (line.size() >= 2) parts.add(parts.lines, line);
    });
    get_visible_water_bodeys(view, [&](std::span<const Point> ring, const std::string&) {
        if (ring.size() >= 3) parts.add(parts.lakes, ring);
    });
    const int level = view.map_index;
    get_visible_points(view, [&](Point p, const std::string&, std::int64_t, bool capital) {
        parts.dots.push_back({p, point_radius(level, capital), capital ? kCapitalColour : kBlack});
    });

    Surface& map = view.draw_surface;
    const int h = map.height();
    bands = std::clamp(bands, 1, std::max(h, 1));
    if (!map.valid()) {
        map.fill(kSeaColour);
    } else if (bands == 1) {
        draw_band(map, parts, 0, h);
    } else {
        pool.run(bands, [&](int i) {
            const int row0 = static_cast<int>(static_cast<long long>(h) * i / bands);
            const int row1 = static_cast<int>(static_cast<long long>(h) * (i + 1) / bands);
            draw_band(map, parts, row0, row1);
        });
    }

    if (custom_areas == CustomAreas::Draw) {
        Canvas map_canvas(map);
        Canvas overlay(view.highlight_surface);
        get_visible_custom_polygons(view, [&](std::span<const Point> ring, const std::string&) {
            if (ring.size() < 3) return;
            overlay.fill_polygon(ring, kCustomAreaColour);
            map_canvas.aa_polyline(ring, false, kBlack);
        });
    }
}

void composite_overlay(Viewport& view) { composite(view.highlight_surface, view.draw_surface, 0, 0); }

// One copy on the calling thread: the map surface was just drawn in bands on the pool, but a
// copy split over the pool measured slower (the threads read across the processor's caches).
void place_map_surface(Viewport& view) {
    composite(view.draw_surface, view.screen.surface(), view.screen_offset[0], view.screen_offset[1]);
}
