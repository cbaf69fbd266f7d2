#include "mapview/map_drawing.hpp"

#include "mapview/visible_features.hpp"
#include "platform/canvas.hpp"
#include "platform/surface.hpp"

double point_radius(int level, bool capital) { return capital ? 2.0 + 1.5 * level : 1.0 + level / 2.0; }

void draw_base_map(Viewport& view, CustomAreas custom_areas) {
    view.draw_surface.fill(kSeaColour);
    view.highlight_surface.clear();
    view.choose_level();

    Canvas map(view.draw_surface);

    // Land: fill, then the outline as an open polyline through the same points.
    get_visible_polygons(view, [&](std::span<const Point> ring, const std::string&) {
        if (ring.size() < 3) return;
        map.fill_polygon_solid(ring, kLandColour, true);
        map.aa_polyline(ring, false, kBlack);
    });
    get_visible_lines(view, [&](std::span<const Point> line, const std::string&) {
        if (line.size() < 2) return;
        map.aa_polyline(line, false, kLineColour);
    });
    get_visible_water_bodeys(view, [&](std::span<const Point> ring, const std::string&) {
        if (ring.size() < 3) return;
        map.fill_polygon(ring, kLakeColour);
    });
    const int level = view.map_index;
    get_visible_points(view, [&](Point p, const std::string&, std::int64_t, bool capital) {
        map.fill_circle(p, point_radius(level, capital), capital ? kCapitalColour : kBlack);
    });

    if (custom_areas == CustomAreas::Draw) {
        Canvas overlay(view.highlight_surface);
        get_visible_custom_polygons(view, [&](std::span<const Point> ring, const std::string&) {
            if (ring.size() < 3) return;
            overlay.fill_polygon(ring, kCustomAreaColour);
            map.aa_polyline(ring, false, kBlack);
        });
    }
}

void composite_overlay(Viewport& view) { composite(view.highlight_surface, view.draw_surface, 0, 0); }

void place_map_surface(Viewport& view) {
    composite(view.draw_surface, view.screen.surface(), view.screen_offset[0], view.screen_offset[1]);
}
