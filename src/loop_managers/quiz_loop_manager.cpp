#include "loop_managers/quiz_loop_manager.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "geometry/geometry.hpp"
#include "loop_managers/click_mode.hpp"
#include "loop_managers/framed_button.hpp"
#include "loop_managers/naming_mode.hpp"
#include "loop_managers/test_mode.hpp"
#include "mapdata/warnings.hpp"
#include "mapview/map_drawing.hpp"

namespace {

constexpr double kQuizHighThreshold = 120.0;
constexpr std::int64_t kFirstHighlightDelay = 5000;

// Drops the names that the High level lacks under their kind, one warning per name, so that no
// mode ever looks them up.
TermLists drop_missing_names(TermLists items, const MapData& high) {
    for (auto& [kind, names] : items.lists()) {
        const KindMap& features = high[kind];
        std::set<std::string> reported;
        std::erase_if(names, [&](const std::string& name) {
            if (features.contains(name)) return false;
            if (reported.insert(name).second)
                warn("Pojem \"" + name + "\" (" + std::string(kind_key(kind)) +
                     ") v mapových datech chybí; kvíz ho vynechá.");
            return true;
        });
    }
    return items;
}

std::size_t count_entries(const TermLists& items) {
    std::size_t n = 0;
    for (Kind k : {Kind::Polygons, Kind::Lines, Kind::BluePolygons, Kind::Points})
        if (const auto* list = items.find(k)) n += list->size();
    return n;
}

std::size_t count_distinct(const TermLists& items) {
    std::set<std::pair<Kind, std::string_view>> places;
    for (const auto& [kind, names] : items.lists())
        for (const std::string& name : names) places.emplace(kind, name);
    return places.size();
}

// Whether a circle around `p` can touch anything inside `box` (map-surface pixels).
bool near_box(const Box& box, Point p, double radius) {
    return p.x >= box.min_x - radius && p.x <= box.max_x + radius && p.y >= box.min_y - radius &&
           p.y <= box.max_y + radius;
}

}  // namespace

QuizLoopManager::QuizLoopManager(ScreenEnv& env, const MapData& high, const MapData& medium, const MapData& low,
                                 TermLists items, Rng& rng)
    : QuizLoopManager(env, high, medium, low, std::move(items), rng, kQuizHighThreshold) {}

QuizLoopManager::QuizLoopManager(ScreenEnv& env, const MapData& high, const MapData& medium, const MapData& low,
                                 TermLists set_items, Rng& rng_ref, double high_threshold)
    : env_(env),
      rng(rng_ref),
      view(env.window, high, medium, low, high_threshold),
      font(env.text.font("Arial", 30)),
      answer_surface(env.window.width(), env.window.height(), Surface::Kind::Alpha),
      items(drop_missing_names(std::move(set_items), high)),
      tested_terms_pool(items),
      next_tested_terms_pool(items),
      highlight_until(now() + kFirstHighlightDelay),
      text_surface{"", 0, font.line_height()},
      counted_entries_(count_entries(items)),
      distinct_places_(count_distinct(items)) {}

void QuizLoopManager::input(const Event& event) {
    view.input(event, env_.input);
    input_capture.handle_event(event);
}

void QuizLoopManager::update() {
    draw_base_map(view, CustomAreas::Skip);

    switch (mode) {
        case 1: run_click_mode(*this); break;
        case 2: run_naming_mode(*this); break;
        default: run_test_mode(*this); break;
    }

    composite_overlay(view);
    place_map_surface(view);
    Surface& window = env_.window.surface();
    composite(answer_surface, window, 0, 0);

    const int w = window.width();
    const int h = window.height();
    Canvas canvas(window);

    const std::string_view mode_label = mode_names[static_cast<std::size_t>(mode - 1)];
    const int mode_lw = env_.text.render(font, mode_label, kBlack).width();
    if (draw_framed_button(canvas, env_.text, font, env_.input,
                           standard_label_button(w - mode_lw - 40, h - 50, mode_lw, mode_label), &mode_clicked)) {
        const int next = mode % 3 + 1;
        if (mode == 3) answer_surface = Surface(w, h, Surface::Kind::Alpha);
        switch_modes(next);
    }

    constexpr std::string_view kBack = "zpět";
    const int back_lw = env_.text.render(font, kBack, kBlack).width();
    if (draw_framed_button(canvas, env_.text, font, env_.input,
                           standard_label_button(w - back_lw - 40, h - 100, back_lw, kBack), &mode_clicked))
        active = false;

    if (mode_clicked && !env_.input.button(MouseButton::Left)) mode_clicked = false;
}

void QuizLoopManager::switch_modes(int m) {
    if (m == 3 && !test_mode_available()) m = 1;
    switch (m) {
        case 2:
            mode = 2;
            input_capture.activate();
            view.screen_offset = {0, 0};
            break;
        case 3:
            mode = 3;
            view.screen_offset = {-400, 100};
            input_capture.activate();
            fill_quiz();
            break;
        default:
            mode = 1;
            view.screen_offset = {0, 0};
            break;
    }
}

void QuizLoopManager::check_tested_place_and_draw() {
    if (tested_place) return;
    if (tested_terms_pool.all_empty()) {
        tested_terms_pool = next_tested_terms_pool;
        next_tested_terms_pool = items;
        if (tested_terms_pool.all_empty()) return;  // a set without any name: nothing to ask
    }
    const auto [kind, at] = pick_place(tested_terms_pool);
    TermLists::List& names = *tested_terms_pool.find(kind);
    tested_place = TermRef{kind, names[at]};
    names.erase(std::find(names.begin(), names.end(), tested_place->name));
}

std::pair<Kind, std::size_t> QuizLoopManager::pick_place(const TermLists& lists) {
    // Every non-empty kind is equally likely, whatever the length of its list.
    std::size_t non_empty = 0;
    for (const auto& entry : lists.lists()) non_empty += entry.second.empty() ? 0 : 1;
    std::size_t pick = std::uniform_int_distribution<std::size_t>(0, non_empty - 1)(rng);
    for (const auto& [kind, names] : lists.lists()) {
        if (names.empty() || pick-- != 0) continue;
        return {kind, std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(rng)};
    }
    return {Kind::Polygons, 0};  // not reached: the caller makes sure that a name is there
}

const MapFeature* QuizLoopManager::find_in_high(const TermRef& place) const {
    return (*view.map_data[2])[place.kind].find(place.name);
}

const MapFeature* QuizLoopManager::find_in_levels(const TermRef& place, bool last) const {
    const MapFeature* found = nullptr;
    for (int level = std::clamp(view.map_index, 0, 2); level <= 2; ++level) {
        if (const MapFeature* f = (*view.map_data[static_cast<std::size_t>(level)])[place.kind].find(place.name)) {
            found = f;
            if (!last) break;
        }
    }
    return found;
}

std::span<const Point> QuizLoopManager::scaled(const GeometryPart& part, double min_step) {
    view.scale_points(part.points, scaled_);
    const std::size_t n = scaled_.size();
    if (min_step <= 0.0 || n < 3) return scaled_;
    // Drops vertices closer than `min_step` to the last one kept; the end point stays.
    const double limit = min_step * min_step;
    std::size_t kept = 1;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double dx = scaled_[i].x - scaled_[kept - 1].x;
        const double dy = scaled_[i].y - scaled_[kept - 1].y;
        if (dx * dx + dy * dy >= limit) scaled_[kept++] = scaled_[i];
    }
    if (kept < 2) return scaled_;  // a ring within a step: nothing was moved, keep it whole so that it still shows
    scaled_[kept++] = scaled_[n - 1];
    return std::span<const Point>(scaled_.data(), kept);
}

void QuizLoopManager::draw_feature(Canvas& canvas, Kind kind, const MapFeature& feature, Rgb colour,
                                   const FeatureStyle& style) {
    const Surface& target = canvas.target();
    if (kind == Kind::Points) {
        canvas.fill_circle(view.scale_point(feature.point), style.point_radius, colour);
        return;
    }
    const double reach =
        std::max({style.line_width, style.area_outline, style.area_open_outline}) / 2.0 + 2.0;
    const double w = target.width();
    const double h = target.height();
    // Wide strokes cost per vertex: vertices closer together than an eighth of the width (at
    // most a pixel) are dropped for them. A fill without outline keeps every vertex; under an
    // outline its edge is hidden anyway.
    const auto stroke_step = [](double width) { return std::min(1.0, width / 8.0); };
    const double area_stroke = std::max(style.area_outline, style.area_open_outline);
    const double area_step = area_stroke > 0.0 ? stroke_step(area_stroke) : 0.0;
    for (const GeometryPart& part : feature.geometry) {
        const Box box = view.scale_bbox(part.bbox);
        if (box.max_x < -reach || box.min_x > w + reach || box.max_y < -reach || box.min_y > h + reach) continue;
        if (kind == Kind::Lines) {
            canvas.thick_polyline(scaled(part, stroke_step(style.line_width)), style.line_width, colour);
            continue;
        }
        if (part.points.size() < 3) continue;  // a ring too short to fill or outline
        const std::span<const Point> ring = scaled(part, area_step);
        if (style.fill_areas) canvas.fill_polygon(ring, colour);
        if (style.area_outline > 0.0) canvas.polygon_outline(ring, style.area_outline, colour);
        if (style.area_open_outline > 0.0) canvas.thick_polyline(ring, style.area_open_outline, colour);
    }
}

bool QuizLoopManager::feature_hit(Kind kind, const MapFeature& feature, Point p, double radius) {
    if (kind == Kind::Points) return circle_point_collision(p, radius, view.scale_point(feature.point));
    for (const GeometryPart& part : feature.geometry) {
        if (!near_box(view.scale_bbox(part.bbox), p, radius)) continue;
        const std::span<const Point> pts = scaled(part);
        if (kind == Kind::Lines ? circle_polyline_collision(p, radius, pts) : circle_polygon_collision(p, radius, pts))
            return true;
    }
    return false;
}

Point QuizLoopManager::cursor_on_map() const {
    const CursorPos c = env_.input.cursor();
    return {static_cast<double>(c.x - view.screen_offset[0]), static_cast<double>(c.y - view.screen_offset[1])};
}
