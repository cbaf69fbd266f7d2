#include "cairo_reference.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "mapview/map_drawing.hpp"
#include "platform/band_pool.hpp"
#include "mapview/visible_features.hpp"
#include "platform/color.hpp"

namespace {

void colour_of(cairo_t* c, Rgb rgb) { cairo_set_source_rgb(c, rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0); }

void path(cairo_t* c, std::span<const Point> pts) {
    cairo_new_path(c);
    cairo_move_to(c, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(c, pts[i].x, pts[i].y);
}

// The features as the base map draws them: land filled and outlined, a line, a lake, a town; a
// user's area filled on the overlay and outlined on the map.
void land(cairo_t* c, std::span<const Point> ring) {
    path(c, ring);
    cairo_close_path(c);
    colour_of(c, kLandColour);
    cairo_fill(c);
    path(c, ring);
    colour_of(c, kBlack);
    cairo_stroke(c);
}
void line(cairo_t* c, std::span<const Point> pts) {
    path(c, pts);
    colour_of(c, kLineColour);
    cairo_stroke(c);
}
void lake(cairo_t* c, std::span<const Point> ring) {
    path(c, ring);
    cairo_close_path(c);
    colour_of(c, kLakeColour);
    cairo_fill(c);
}
void town(cairo_t* c, Point at, double radius, bool capital) {
    cairo_new_path(c);
    cairo_arc(c, at.x, at.y, radius, 0.0, 6.283185307179586);
    colour_of(c, capital ? kCapitalColour : kBlack);
    cairo_fill(c);
}
// The overlay cleared and set to the areas' colour before the areas.
void start_areas(cairo_t* over) {
    cairo_set_operator(over, CAIRO_OPERATOR_CLEAR);
    cairo_paint(over);
    cairo_set_operator(over, CAIRO_OPERATOR_OVER);
    colour_of(over, kCustomAreaColour);
}
void area(cairo_t* c, cairo_t* over, std::span<const Point> ring) {
    path(over, ring);
    cairo_close_path(over);
    cairo_fill(over);
    path(c, ring);
    colour_of(c, kBlack);
    cairo_stroke(c);
}

// What a band draws of a shape: its points when its rows come within `margin` of the band.
bool near_band(const CairoBanded::Shape& s, int row0, int row1, double margin) {
    return s.bottom + margin >= row0 && s.top - margin <= row1;
}

}  // namespace

CairoReference::CairoReference(int width, int height)
    : image_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      overlay_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(image_)),
      over_(cairo_create(overlay_)) {
    cairo_set_line_width(cr_, 1.0);
}

CairoReference::~CairoReference() {
    cairo_destroy(over_);
    cairo_destroy(cr_);
    cairo_surface_destroy(overlay_);
    cairo_surface_destroy(image_);
}

void CairoReference::draw_sea() {
    colour_of(cr_, kSeaColour);
    cairo_paint(cr_);
    cairo_surface_flush(image_);
}

void CairoReference::draw(Viewport& view, bool users_areas) {
    cairo_t* cr = cr_;
    cairo_t* over = over_;
    colour_of(cr, kSeaColour);
    cairo_paint(cr);
    get_visible_polygons(view, [&](std::span<const Point> ring, const std::string&) {
        if (ring.size() >= 3) land(cr, ring);
    });
    get_visible_lines(view, [&](std::span<const Point> pts, const std::string&) {
        if (pts.size() >= 2) line(cr, pts);
    });
    get_visible_lakes(view, [&](std::span<const Point> ring, const std::string&) {
        if (ring.size() >= 3) lake(cr, ring);
    });
    const int level = view.map_index;
    get_visible_points(view, [&](Point p, const std::string&, std::int64_t, bool capital) {
        town(cr, p, point_radius(level, capital), capital);
    });
    if (users_areas) {
        start_areas(over);
        get_visible_custom_polygons(view, [&](std::span<const Point> ring, const std::string&) {
            if (ring.size() >= 3) area(cr, over, ring);
        });
        cairo_surface_flush(overlay_);
        cairo_set_source_surface(cr, overlay_, 0.0, 0.0);
        cairo_paint_with_alpha(cr, Viewport::OVERLAY_ALPHA / 255.0);
    }
    cairo_surface_flush(image_);
}

CairoBanded::CairoBanded(int width, int height, int bands) : width_(width), height_(height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    image_.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    overlay_.resize(image_.size());
    bands = std::clamp(bands, 1, std::max(height, 1));
    for (int i = 0; i < bands; ++i) {
        Band b;
        b.row0 = static_cast<int>(static_cast<long long>(height) * i / bands);
        b.row1 = static_cast<int>(static_cast<long long>(height) * (i + 1) / bands);
        const std::size_t offset = static_cast<std::size_t>(stride) * static_cast<std::size_t>(b.row0);
        b.image = cairo_image_surface_create_for_data(image_.data() + offset, CAIRO_FORMAT_ARGB32, width,
                                                      b.row1 - b.row0, stride);
        b.overlay = cairo_image_surface_create_for_data(overlay_.data() + offset, CAIRO_FORMAT_ARGB32, width,
                                                        b.row1 - b.row0, stride);
        b.cr = cairo_create(b.image);
        b.over = cairo_create(b.overlay);
        cairo_translate(b.cr, 0.0, -b.row0);
        cairo_translate(b.over, 0.0, -b.row0);
        cairo_set_line_width(b.cr, 1.0);
        bands_.push_back(b);
    }
}

CairoBanded::~CairoBanded() {
    for (Band& b : bands_) {
        cairo_destroy(b.over);
        cairo_destroy(b.cr);
        cairo_surface_destroy(b.overlay);
        cairo_surface_destroy(b.image);
    }
}

void CairoBanded::draw(const Viewport& view, bool users_areas, BandPool& pool) {
    const Kind kinds[4] = {Kind::Polygons, Kind::Lines, Kind::Lakes, Kind::DrawnAreas};
    const std::size_t min_points[4] = {3, 2, 3, 3};
    const int level = view.map_index;
    const int tasks = users_areas ? 5 : 4;
    pool.run(tasks, [&](int task) {
        if (task == 0) {
            dots_.clear();
            get_visible_points(view, [&](Point p, const std::string&, std::int64_t, bool capital) {
                dots_.push_back({p, point_radius(level, capital), capital});
            });
            return;
        }
        thread_local FeatureBuffers buffers;
        const int k = task - 1;
        std::vector<Shape>& into = shapes_[k];
        into.clear();
        get_visible_parts(view, buffers, kinds[k], 0, view.level_data()[kinds[k]].size(),
                          [&](std::span<const Point> pts, const std::string&) {
                              if (pts.size() < min_points[k]) return;
                              Shape s{{pts.begin(), pts.end()}, pts[0].y, pts[0].y};
                              for (const Point& p : pts) {
                                  s.top = std::min(s.top, p.y);
                                  s.bottom = std::max(s.bottom, p.y);
                              }
                              into.push_back(std::move(s));
                          });
    });
    if (!users_areas) shapes_[3].clear();
    pool.run(static_cast<int>(bands_.size()), [&](int i) { draw_band(bands_[static_cast<std::size_t>(i)], users_areas); });
}

void CairoBanded::draw_band(const Band& band, bool users_areas) const {
    cairo_t* cr = band.cr;
    cairo_t* over = band.over;
    const auto near = [&](const Shape& s) { return near_band(s, band.row0, band.row1, 1.0); };
    colour_of(cr, kSeaColour);
    cairo_paint(cr);
    for (const Shape& s : shapes_[0])
        if (near(s)) land(cr, s.points);
    for (const Shape& s : shapes_[1])
        if (near(s)) line(cr, s.points);
    for (const Shape& s : shapes_[2])
        if (near(s)) lake(cr, s.points);
    for (const Dot& d : dots_) {
        if (d.at.y + d.radius + 1.0 < band.row0 || d.at.y - d.radius - 1.0 > band.row1) continue;
        town(cr, d.at, d.radius, d.capital);
    }
    if (users_areas) {
        start_areas(over);
        for (const Shape& s : shapes_[3])
            if (near(s)) area(cr, over, s.points);
        cairo_surface_flush(band.overlay);
        cairo_set_source_surface(cr, band.overlay, 0.0, band.row0);
        cairo_paint_with_alpha(cr, Viewport::OVERLAY_ALPHA / 255.0);
    }
    cairo_surface_flush(band.image);
}
