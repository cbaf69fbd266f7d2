// The term editor's kept base: while the view stays, the map and the users' areas are copied back
// rather than drawn, and every frame has the pixels of the frame drawn in full.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "screens/frame_input.hpp"
#include "screens/term_editor_screen.hpp"
#include "mapdata/file_io.hpp"
#include "mapdata/json_io.hpp"
#include "platform/input.hpp"
#include "platform/text.hpp"
#include "platform/window_surface.hpp"
#include "support/small_maps.hpp"
#include "support/test_support.hpp"

namespace {

// Differing pixels of two windows of the same size.
int differing(Surface& a, Surface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The small maps with users' areas over every country (the countries' rectangles as drawn
// areas), loaded.
struct AreaMaps {
    TempDir dir;
    std::filesystem::path maps = dir / "maps";
    MapData high, medium, low;
    AreaMaps() {
        write_small_maps(maps);
        for (std::string_view level : kLevelsHighFirst)
            write_file_atomically(map_file_path(maps, level, Kind::DrawnAreas),
                                  read_test_file(map_file_path(maps, level, Kind::Polygons)));
        load_data(kHighLevel, ChangeFlags::all(), high, maps);
        load_data(kMediumLevel, ChangeFlags::all(), medium, maps);
        load_data(kLowLevel, ChangeFlags::all(), low, maps);
    }
};

// Two term editors on windows of one size fed the same input, one keeping its base and one
// drawing in full; every step compares their windows.
struct SideBySide {
    SideBySide(AreaMaps& m, int w, int h)
        : kept_window{w, h},
          full_window{w, h},
          kept_env{kept_window, kept_edges, text, m.maps},
          full_env{full_window, full_edges, text, m.maps},
          kept(kept_env, m.high, m.medium, m.low),
          full(full_env, m.high, m.medium, m.low) {
        full.pane.keep_base = false;
    }
    // One frame of both after `events`.
    void step(const std::vector<Event>& events) {
        for (const Event& e : events) {
            kept.input(e);
            full.input(e);
        }
        kept_edges.begin_frame();
        full_edges.begin_frame();
        kept_window.surface().fill(kWhite);
        full_window.surface().fill(kWhite);
        (void)kept.update(ScreenFrame{});
        (void)full.update(ScreenFrame{});
        EXPECT_EQ(differing(kept_window.surface(), full_window.surface()), 0) << "frame " << frame;
        ++frame;
    }
    void resize(int w, int h) {
        kept_window.resize(w, h);
        full_window.resize(w, h);
        step({Event::resized(w, h)});
    }
    void view_at(double scale, std::array<double, 2> position) {
        for (TermEditorScreen* editor : {&kept, &full}) {
            editor->pane.view.scale = scale;
            editor->pane.view.position = position;
        }
    }

    ManualInput input;
    TextRenderer text;
    OffscreenWindow kept_window, full_window;
    FrameInput kept_edges{input}, full_edges{input};
    ScreenEnv kept_env, full_env;
    TermEditorScreen kept, full;
    int frame = 0;
};

TEST(KeptBase, EveryFrameOfTheTermEditorIsTheFullDrawing) {
    AreaMaps m;
    ASSERT_GT(m.high[Kind::DrawnAreas].size(), 0u);
    SideBySide s(m, 900, 650);
    ManualInput& input = s.input;
    TermEditorScreen& full = s.full;
    const auto step = [&](const std::vector<Event>& events) { s.step(events); };
    const auto stay = [&](int frames) {
        for (int i = 0; i < frames; ++i) step({Event::other()});
    };
    // Central Europe, where the areas are, in the middle of the map surface.
    s.view_at(20.0, {450.0 - 15.0 * 20.0, 290.0 + 50.0 * 20.0});
    stay(4);
    ASSERT_GT(full.pane.view.highlight_surface.dirty().w * full.pane.view.highlight_surface.dirty().h, 10000)
        << "the users' areas are in view";
    // Vertices and the preview following the cursor over a view that stays.
    for (const CursorPos c : {CursorPos{300, 300}, CursorPos{500, 280}, CursorPos{520, 450}}) {
        input.cursor_pos = c;
        input.left = true;
        step({Event::other()});
        input.left = false;
        stay(3);
    }
    input.cursor_pos = {300, 300};
    stay(3);  // the cursor on the first vertex: the closed preview
    // Zoom in and out around the cursor, each followed by frames where the view stays.
    for (int wheel : {1, 1, 1, -1, 1, 1, 1, 1, -1, -1}) {
        step({Event::wheel(wheel)});
        stay(3);
    }
    // A right-button drag: the view moves every frame, then stays.
    input.right = true;
    step({Event::other()});
    for (int i = 1; i <= 5; ++i) {
        input.cursor_pos = {300 + 20 * i, 300 + 10 * i};
        step({Event::other()});
    }
    input.right = false;
    stay(4);
    input.right = true;
    step({Event::other()});
    input.cursor_pos = {200, 250};
    step({Event::other()});
    input.right = false;
    stay(3);
    // Larger and smaller windows.
    s.resize(1200, 800);
    stay(3);
    s.resize(500, 400);
    stay(3);
    EXPECT_GT(s.frame, 60);
}

// The drawing's preview over the whole map and past its edges (composed onto the window in
// bands, the bands it touches drawn in order), a window that shows less of the map than before,
// and a pane whose surfaces were freed (a screen left) and that a resize brings back: every frame
// the pixels of the editor drawn in full.
TEST(KeptBase, APreviewOverTheWholeMapAndFreedSurfacesGiveTheFullDrawing) {
    AreaMaps m;
    SideBySide s(m, 700, 500);
    ManualInput& input = s.input;
    TermEditorScreen& kept = s.kept;
    s.view_at(20.0, {350.0 - 15.0 * 20.0, 215.0 + 50.0 * 20.0});
    const auto step = [&](const std::vector<Event>& events) { s.step(events); };
    const auto click = [&](CursorPos c) {
        input.cursor_pos = c;
        input.left = true;
        step({Event::other()});
        input.left = false;
        step({Event::other()});
    };
    // Vertices at the window's corners, one off its bottom edge, the preview following the cursor.
    for (const CursorPos c : {CursorPos{2, 72}, CursorPos{697, 75}, CursorPos{690, 498}, CursorPos{5, 497}}) click(c);
    input.cursor_pos = {350, 499};
    step({Event::other()});
    step({Event::other()});
    click({2, 72});  // closed: the filled preview over the whole map
    step({Event::other()});
    ASSERT_TRUE(kept.new_term.closed);
    // A window that shows less of the map, then more again.
    s.resize(700, 300);
    step({Event::other()});
    // The surfaces freed as when the screen is left, then a resize: drawn afresh.
    kept.pane.release_surfaces();
    s.full.pane.release_surfaces();
    s.resize(640, 480);
    step({Event::other()});
    ASSERT_TRUE(kept.pane.view.draw_surface.valid());
    EXPECT_GT(s.frame, 15);
}

}  // namespace
