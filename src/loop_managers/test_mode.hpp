#pragma once
// Test mode: ten questions on places picked from the set, answered in a panel at the right edge
// and on the map, graded at once by "zkontrolovat".

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "mapdata/term_lists.hpp"
#include "platform/color.hpp"
#include "platform/rect.hpp"

class QuizLoopManager;
class Canvas;

inline constexpr int kTestRows = 10;
inline constexpr int kMapRows = 5;  // rows 0-4 are answered on the map, rows 5-9 by typing

// An answer of one row: absent, the place clicked (rows 0-4) or the typed text (rows 5-9).
using TestAnswer = std::variant<std::monostate, TermRef, std::string>;

// Everything the answer panel keeps between frames.
struct TestPanel {
    std::array<std::optional<TermRef>, kTestRows> tested_places;  // row i asks slot i
    std::array<TestAnswer, kTestRows> answered_places;
    // The text each row's label shows: rows 0-4 the place's name, rows 5-9 the answer as last
    // rendered (absent answers show as ""). The rendered surfaces live in the TextRenderer cache.
    std::array<std::optional<std::string>, kTestRows> answer_text_surfaces{
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", "", "", "", ""};
    std::optional<int> selected_place;
    int button_begin_point = 100;
    int second_row_difference = 100;
    std::array<Rgb, 4> outlines_colors{Rgb{200, 200, 200}, Rgb{255, 200, 200}, Rgb{200, 220, 255}, Rgb{0, 0, 0}};
    std::array<Rgb, kTestRows> selected_colors{Rgb{220, 20, 60},  Rgb{34, 139, 34},   Rgb{70, 130, 180},
                                               Rgb{218, 165, 32}, Rgb{139, 69, 19},   Rgb{128, 0, 128},
                                               Rgb{105, 105, 105}, Rgb{210, 105, 30}, Rgb{0, 128, 128},
                                               Rgb{176, 196, 222}};

    [[nodiscard]] int row_top(int i) const {
        return button_begin_point + 60 * i + (i >= kMapRows ? second_row_difference : 0);
    }
    [[nodiscard]] static Rect row_rect(int window_width, int top) { return {window_width - 380, top, 300, 50}; }
    [[nodiscard]] static Rect result_square(int window_width, int top) { return {window_width - 60, top, 50, 50}; }
    [[nodiscard]] const TermRef* place_answer(int i) const { return std::get_if<TermRef>(&answered_places[i]); }
    [[nodiscard]] const std::string* text_answer(int i) const {
        return std::get_if<std::string>(&answered_places[i]);
    }
};

inline constexpr Rgb kTestBackground{160, 160, 170};
inline constexpr Rgb kRightAnswer{100, 250, 100};
inline constexpr Rgb kWrongAnswer{250, 100, 100};

// The answer that a press at map-surface pixel `p` gives a row of 0-4: the hits within 10 px among
// the current level's visible features, collected kind after kind (points, lines, lakes, custom
// areas, land areas); the first that is one of the test's places, else the first of all; absent
// without a hit.
std::optional<TermRef> collect_map_answer(QuizLoopManager& quiz, Point p);

// The mode-3 block of the quiz frame: draws the panel on the window and the marks on the map
// surface and the overlay, answers rows, grades on "zkontrolovat" and starts over on "znovu".
void run_test_mode(QuizLoopManager& quiz);
