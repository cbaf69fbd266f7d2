#include "loop_managers/test_mode.hpp"

#include <string>
#include <string_view>

#include "loop_managers/framed_button.hpp"
#include "loop_managers/naming_mode.hpp"
#include "loop_managers/quiz_loop_manager.hpp"
#include "mapview/visible_features.hpp"
#include "platform/canvas.hpp"

namespace {

constexpr double kHitRadius = 10.0;
constexpr int kPanelWidth = 400;  // right strip of the window
constexpr int kButtonBar = 100;   // top strip of the window
constexpr FeatureStyle kRowMarkStyle{5.0, 4.0, true, 0.0, 0.0};
constexpr FeatureStyle kSelectedMarkStyle{7.0, 4.0, false, 0.0, 4.0};

bool is_tested(const TestPanel& test, Kind kind, std::string_view name) {
    for (const auto& slot : test.tested_places)
        if (slot && slot->kind == kind && slot->name == name) return true;
    return false;
}

// The first hit that is one of the test's places, else the first hit of all, collected kind
// after kind in the order points, lines, lakes, custom areas, land areas.
std::optional<TermRef> map_answer(QuizLoopManager& quiz, Point p) {
    std::optional<TermRef> first;
    std::optional<TermRef> first_tested;
    auto consider = [&](Kind kind, const std::string& name) {
        if (first_tested) return;
        if (!first) first = TermRef{kind, name};
        if (is_tested(quiz.test, kind, name)) first_tested = TermRef{kind, name};
    };
    get_visible_points(quiz.view, [&](Point pt, const std::string& name, std::int64_t, bool) {
        if (circle_point_collision(p, kHitRadius, pt)) consider(Kind::Points, name);
    });
    get_visible_lines(quiz.view, [&](std::span<const Point> pts, const std::string& name) {
        if (circle_polyline_collision(p, kHitRadius, pts)) consider(Kind::Lines, name);
    });
    get_visible_water_bodeys(quiz.view, [&](std::span<const Point> pts, const std::string& name) {
        if (circle_polygon_collision(p, kHitRadius, pts)) consider(Kind::BluePolygons, name);
    });
    get_visible_custom_polygons(quiz.view, [&](std::span<const Point> pts, const std::string& name) {
        if (circle_polygon_collision(p, kHitRadius, pts)) consider(Kind::NewPolygons, name);
    });
    get_visible_polygons(quiz.view, [&](std::span<const Point> pts, const std::string& name) {
        if (circle_polygon_collision(p, kHitRadius, pts)) consider(Kind::Polygons, name);
    });
    return first_tested ? first_tested : first;
}

Rgb map_row_outline(const TestPanel& test, int i, bool over, bool left) {
    if (test.place_answer(i)) return test.selected_colors[static_cast<std::size_t>(i)];
    if (over && !left) return test.outlines_colors[1];
    if (test.selected_place == i) return test.outlines_colors[2];
    return test.outlines_colors[0];
}

Rgb typed_row_outline(const TestPanel& test, int i, bool over, bool left) {
    if (over && !left) return test.outlines_colors[1];
    if (test.selected_place == i) return test.outlines_colors[3];
    return test.selected_colors[static_cast<std::size_t>(i)];
}

bool row_is_right(const TestPanel& test, int i) {
    const auto& place = test.tested_places[static_cast<std::size_t>(i)];
    if (!place) return false;
    if (i < kMapRows) {
        const TermRef* answer = test.place_answer(i);
        return answer != nullptr && answers_match(answer->name, place->name);
    }
    const std::string* answer = test.text_answer(i);
    return answer != nullptr && answers_match(*answer, place->name);
}

void mark_place(QuizLoopManager& quiz, Canvas& overlay, Canvas& map, int row, const TermRef& place) {
    const MapFeature* feature = quiz.find_in_levels(place, false);
    if (feature == nullptr) return;
    quiz.draw_feature(overlay, place.kind, *feature, quiz.test.selected_colors[static_cast<std::size_t>(row)],
                      kRowMarkStyle);
    if (quiz.test.selected_place == row) quiz.draw_feature(map, place.kind, *feature, kBlack, kSelectedMarkStyle);
}

}  // namespace

std::optional<TermRef> collect_map_answer(QuizLoopManager& quiz, Point p) { return map_answer(quiz, p); }

void QuizLoopManager::fill_quiz() {
    // switch_modes keeps sets with fewer than ten distinct places out of test mode.
    if (distinct_places_ < static_cast<std::size_t>(kTestRows)) return;
    // A pick equal to any slot as it stands is dropped, so a later test needs an eleventh place.
    // With exactly ten the slots are emptied first: the same ten come back in a new order.
    if (distinct_places_ == static_cast<std::size_t>(kTestRows)) test.tested_places.fill(std::nullopt);

    // Every non-empty kind is equally likely, new_polygons included.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kTestRows);) {
        const auto [kind, at] = pick_place(items);
        const std::string& name = (*items.find(kind))[at];
        if (!is_tested(test, kind, name)) test.tested_places[i++] = TermRef{kind, name};
    }

    for (int i = 0; i < kTestRows; ++i)
        test.answer_text_surfaces[static_cast<std::size_t>(i)] =
            i < kMapRows ? test.tested_places[static_cast<std::size_t>(i)]->name : std::string();
}

void run_test_mode(QuizLoopManager& quiz) {
    TestPanel& test = quiz.test;
    Surface& window = quiz.env_.window.surface();
    const int w = window.width();
    Canvas win(window);
    TextRenderer& text = quiz.env_.text;
    const Input& input = quiz.env_.input;
    const CursorPos cursor = input.cursor();
    const bool left = input.button(MouseButton::Left);

    window.fill(kTestBackground);

    for (int i = 0; i < kMapRows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        const int top = test.row_top(i);
        const Rect rect = TestPanel::row_rect(w, top);
        win.fill_rect(rect, kButtonFill);
        if (test.answer_text_surfaces[row])
            win.draw_image(text.render(quiz.font, *test.answer_text_surfaces[row], kBlack), w - 350, top + 10);
        const bool over = rect.contains(cursor.x, cursor.y);
        if (over && left) test.selected_place = i;
        win.rect_outline(rect, 4, map_row_outline(test, i, over, left));
    }

    if (test.selected_place && *test.selected_place < kMapRows && left && cursor.x < w - kPanelWidth &&
        cursor.y > kButtonBar) {
        if (std::optional<TermRef> hit = map_answer(quiz, quiz.cursor_on_map())) {
            TestAnswer& answer = test.answered_places[static_cast<std::size_t>(*test.selected_place)];
            const TermRef* current = std::get_if<TermRef>(&answer);
            if (current == nullptr || *current != *hit) answer = std::move(*hit);
        }
    }

    for (int i = kMapRows; i < kTestRows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        const int top = test.row_top(i);
        const std::string* answer = test.text_answer(i);
        const std::string_view shown = answer != nullptr ? std::string_view(*answer) : std::string_view();
        auto& label = test.answer_text_surfaces[row];
        if (!label || *label != shown) label = std::string(shown);

        const Rect rect = TestPanel::row_rect(w, top);
        win.fill_rect(rect, kButtonFill);
        win.draw_image(text.render(quiz.font, *label, kBlack), w - 350, top + 10);
        const bool over = rect.contains(cursor.x, cursor.y);
        if (over && left) {
            test.selected_place = i;
            quiz.input_capture.input_text = answer != nullptr ? *answer : std::string();
        }
        win.rect_outline(rect, 4, typed_row_outline(test, i, over, left));
        if (test.selected_place == i) {
            const std::string& typed = quiz.input_capture.get_text();
            if (answer == nullptr || *answer != typed) test.answered_places[row] = typed;
        }
    }

    Canvas overlay(quiz.view.highlight_surface);
    Canvas map(quiz.view.draw_surface);
    for (int i = kMapRows; i < kTestRows; ++i)
        if (const auto& place = test.tested_places[static_cast<std::size_t>(i)])
            mark_place(quiz, overlay, map, i, *place);
    for (int i = 0; i < kMapRows; ++i)
        if (const TermRef* answer = test.place_answer(i)) mark_place(quiz, overlay, map, i, *answer);

    const int h = window.height();
    if (draw_framed_button(win, text, quiz.font, input, FramedButton{Rect{10, 10, 195, 45}, "zkontrolovat", 25, 15, 4},
                           &quiz.clicked)) {
        quiz.answer_surface = Surface(w, h, Surface::Kind::Alpha);
        Canvas answers(quiz.answer_surface);
        for (int i = 0; i < kTestRows; ++i)
            answers.fill_rect(TestPanel::result_square(w, test.row_top(i)),
                              row_is_right(test, i) ? kRightAnswer : kWrongAnswer);
    }
    if (quiz.clicked && !left) quiz.clicked = false;

    if (draw_framed_button(win, text, quiz.font, input, FramedButton{Rect{220, 10, 110, 45}, "znovu", 235, 15, 4},
                           &quiz.clicked)) {
        quiz.switch_modes(3);
        test.answered_places.fill(TestAnswer{});
        quiz.answer_surface = Surface(w, h, Surface::Kind::Alpha);
    }
    if (quiz.clicked && !left) quiz.clicked = false;
}
