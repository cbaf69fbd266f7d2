#include "loop_managers/click_mode.hpp"

#include "loop_managers/quiz_loop_manager.hpp"
#include "platform/canvas.hpp"

namespace {

constexpr FeatureStyle kFeedbackStyle{10.0, 10.0, true, 10.0, 0.0};

// A miss on a city off the map surface brings it to the middle of the window.
void centre_missed_point(QuizLoopManager& quiz, const MapFeature& feature) {
    const Point pt = quiz.view.scale_point(feature.point);
    const Surface& map = quiz.view.draw_surface;
    if (pt.x >= 0.0 && pt.x < map.width() && pt.y >= 0.0 && pt.y < map.height()) return;
    quiz.view.position[0] -= pt.x - quiz.view.window_width() / 2.0;
    quiz.view.position[1] -= pt.y - quiz.view.window_height() / 2.0;
}

void answer(QuizLoopManager& quiz) {
    const TermRef& place = *quiz.tested_place;
    bool hit = false;
    if (const MapFeature* feature = quiz.find_in_high(place)) {
        hit = quiz.feature_hit(place.kind, *feature, quiz.cursor_on_map(), kClickHitRadius);
        if (!hit && place.kind == Kind::Points) centre_missed_point(quiz, *feature);
    }
    quiz.highlight_until = quiz.now() + kClickFeedbackMs;
    quiz.previous_term = std::move(quiz.tested_place);
    quiz.tested_place.reset();
    if (hit) {
        quiz.clicked_color = kClickHitColour;
    } else {
        quiz.clicked_color = kClickMissColour;
        quiz.next_tested_terms_pool.list(quiz.previous_term->kind).push_back(quiz.previous_term->name);
    }
}

}  // namespace

void run_click_mode(QuizLoopManager& quiz) {
    Canvas map(quiz.view.draw_surface);

    if (quiz.previous_term && quiz.highlight_until > quiz.now()) {
        if (const MapFeature* feature = quiz.find_in_levels(*quiz.previous_term, true))
            quiz.draw_feature(map, quiz.previous_term->kind, *feature, quiz.clicked_color, kFeedbackStyle);
    }

    quiz.check_tested_place_and_draw();

    const std::string_view banner = quiz.tested_place ? std::string_view(quiz.tested_place->name) : kEmptySetMessage;
    const Surface& text = quiz.env_.text.render(quiz.font, banner, kBlack);
    const int x = quiz.view.draw_surface.width() / 2 - text.width() / 2;
    map.fill_rect(Rect{x, 0, text.width(), text.height()}, kWhite);
    map.draw_image(text, x, 0);

    const bool left = quiz.env_.input.button(MouseButton::Left);
    if (left && !quiz.clicked) {
        quiz.clicked = true;
        if (quiz.tested_place) answer(quiz);
    }
    if (!left) quiz.clicked = false;
}
