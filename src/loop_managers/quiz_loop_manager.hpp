#pragma once
// The quiz screen: the zoomable map and the three modes (click, naming, test). The mode blocks
// live in click_mode.*, naming_mode.* and test_mode.* and work on the state below, which is open
// to them and to the tests; the term editor specialises the screen.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "loop_managers/input_capture.hpp"
#include "loop_managers/screen_env.hpp"
#include "loop_managers/test_mode.hpp"
#include "mapdata/map_data.hpp"
#include "mapdata/term_lists.hpp"
#include "mapview/viewport.hpp"
#include "platform/canvas.hpp"
#include "platform/color.hpp"
#include "platform/event.hpp"
#include "platform/surface.hpp"
#include "platform/text.hpp"

using Rng = std::mt19937_64;

// How a highlighted feature is drawn: points as a disc, lines as wide polylines, area rings
// filled and/or outlined (closed, or open through the ring's points).
struct FeatureStyle {
    double point_radius = 0.0;
    double line_width = 0.0;
    bool fill_areas = false;
    double area_outline = 0.0;       // width of a closed outline, 0 for none
    double area_open_outline = 0.0;  // width of an open polyline through the ring, 0 for none
};

// A text as last rendered: what it says and the size it had.
struct RenderedText {
    std::string text;
    int width = 0;
    int height = 0;
};

class QuizLoopManager {
public:
    // The levels arrive High, Medium, Low.
    QuizLoopManager(ScreenEnv& env, const MapData& high, const MapData& medium, const MapData& low, TermLists items,
                    Rng& rng);
    virtual ~QuizLoopManager() = default;
    QuizLoopManager(const QuizLoopManager&) = delete;
    QuizLoopManager& operator=(const QuizLoopManager&) = delete;

    // Zoom, pan and resize of the viewport, then the text capture, for one event.
    void input(const Event& event);
    // One frame: the map, the block of the current mode, the layers, the mode and back buttons.
    void update();

    // Enters mode 1, 2 or 3; test mode falls back to click mode for a set too small for it.
    void switch_modes(int m);
    // Makes sure a question is present, picking it from the pool; draws nothing. Leaves
    // `tested_place` absent only for a set without any name.
    void check_tested_place_and_draw();
    // Picks the ten places of a new test and the labels of rows 0-4.
    void fill_quiz();

    // Names in the lists polygons, lines, blue_polygons and points, repeats included.
    [[nodiscard]] std::size_t counted_entries() const { return counted_entries_; }
    // Distinct (kind, name) places over all kinds of the set.
    [[nodiscard]] std::size_t distinct_places() const { return distinct_places_; }
    [[nodiscard]] bool test_mode_available() const { return counted_entries_ >= 10 && distinct_places_ >= 10; }

    // --- lookups and drawing shared by the modes ---

    // The feature in the High level, or nullptr.
    [[nodiscard]] const MapFeature* find_in_high(const TermRef& place) const;
    // Among the levels from `map_index` up to High that hold the name: the first one, or with
    // `last` the last one. nullptr when none does.
    [[nodiscard]] const MapFeature* find_in_levels(const TermRef& place, bool last) const;
    // Draws a feature scaled with the current view; parts off the surface are skipped unscaled.
    void draw_feature(Canvas& canvas, Kind kind, const MapFeature& feature, Rgb colour, const FeatureStyle& style);
    // Whether a circle of `radius` around map-surface pixel `p` touches the feature (points: the
    // point, lines: open polylines, other kinds: rings with their inside).
    [[nodiscard]] bool feature_hit(Kind kind, const MapFeature& feature, Point p, double radius);
    // The cursor in map-surface pixels.
    [[nodiscard]] Point cursor_on_map() const;
    [[nodiscard]] std::int64_t now() const { return env_.input.ticks(); }

    ScreenEnv& env_;
    Rng& rng;
    Viewport view;  // screen, screen_offset, draw_surface, highlight_surface, map_data, position, scale, ...
    Font& font;     // "Arial" 30, every text of the screen
    Surface answer_surface;  // the result squares of test mode, composited onto the window

    bool active = true;
    InputCapture input_capture;

    // The set, less the names that the High level lacks; never changed after construction.
    TermLists items;
    TermLists tested_terms_pool;
    TermLists next_tested_terms_pool;
    std::optional<TermRef> tested_place;
    std::optional<TermRef> previous_term;
    std::int64_t highlight_until = 0;
    Rgb clicked_color{50, 200, 50};
    Rgb background_color{150, 150, 170};
    RenderedText text_surface;

    int mode = 1;
    std::array<std::string_view, 3> mode_names{"mód: klikni na", "mód: pojmenuj", "mód: kvíz"};
    bool mode_clicked = false;  // latch of the mode button and "zpět", true = disarmed
    // Latch of the answer click, the Return key of naming mode and the test buttons, true =
    // disarmed. Starts disarmed so that the press that opened the screen answers nothing. The
    // term editor uses it the other way round.
    bool clicked = true;

    TestPanel test;

protected:
    // `high_threshold`: the scale from which the High level is drawn (120 here, 60 in the term editor).
    QuizLoopManager(ScreenEnv& env, const MapData& high, const MapData& medium, const MapData& low, TermLists items,
                    Rng& rng, double high_threshold);

private:
    // A random name of `lists` (which holds one at least) as its kind and index: first a kind,
    // each non-empty one equally likely, then a name of it.
    std::pair<Kind, std::size_t> pick_place(const TermLists& lists);
    // The part in map-surface pixels, in a reused buffer; with `min_step` > 0 thinned for drawing.
    std::span<const Point> scaled(const GeometryPart& part, double min_step = 0.0);

    std::size_t counted_entries_ = 0;
    std::size_t distinct_places_ = 0;
    std::vector<Point> scaled_;  // reused for every scaled part
};

// The message shown in place of the question when the set holds no name.
inline constexpr std::string_view kEmptySetMessage = "Tento kvíz neobsahuje žádné pojmy.";
