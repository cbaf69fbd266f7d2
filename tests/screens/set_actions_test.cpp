// The menu's set actions frame by frame on the fake input: the right-click menu and its dialogs
// (the widgets on their own first), and each action's files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "screens/menu_screen.hpp"
#include "screens/widgets/popup_menu.hpp"
#include "mapdata/set_actions.hpp"
#include "mapdata/warnings.hpp"
#include "platform/input.hpp"
#include "platform/text.hpp"
#include "platform/window_surface.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace {

constexpr Rgb kPopupFill{235, 235, 240};
constexpr Rgb kRed{200, 40, 40};

std::map<std::string, std::string> tree_of(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().filename() != ".geoquiz-lock")
            files[fs::relative(entry.path(), dir).string()] = read_test_file(entry.path());
    return files;
}

// The tools the window would use, recording what they were asked.
struct FakeTools final : TeacherTools {
    std::vector<std::string> calls;
    std::string export_set(const std::string& set_name) override {
        calls.push_back("export " + set_name);
        return "exportováno";
    }
    std::string print_set(const std::string& set_name, const TermLists& items, bool bw) override {
        calls.push_back("print " + set_name + (bw ? " bw " : " colour ") + std::to_string(items.total()));
        running = true;
        return "tiskne se";
    }
    [[nodiscard]] bool printing() const override { return running; }
    std::optional<std::string> finished() override {
        if (!running || !done) return std::nullopt;
        running = false;
        done = false;
        return "vytištěno";
    }
    bool running = false;
    bool done = false;  // the print under way has ended
    std::string export_results() override {
        calls.push_back("results");
        return "výsledky";
    }
};

// The start of a frame as the frame loop makes it: the cursor at `at` with the buttons as given,
// the press edges and the text cache's turn, the window white.
void begin_test_frame(OffscreenWindow& window, ManualInput& input, FrameInput& edges, TextRenderer& text, CursorPos at,
                      bool left, bool right) {
    input.cursor_pos = at;
    input.left = left;
    input.right = right;
    edges.begin_frame();
    text.begin_frame();
    window.surface().fill(kWhite);
}

// Frames of a screen-less widget on one window and one input.
class Widgets : public ::testing::Test {
protected:
    // One frame: the events, then the update with the cursor at `at` and the buttons as given.
    template <typename Update>
    auto frame(CursorPos at, bool left, bool right, std::vector<Event> events, Update update) {
        begin_test_frame(window, input, edges, text, at, left, right);
        Canvas canvas(window.surface());
        return update(canvas, events);
    }
    Rgb pixel(int x, int y) { return rgb_of(window.surface().pixel(x, y)); }

    OffscreenWindow window{400, 300};
    ManualInput input;
    TextRenderer text;
    FrameInput edges{input};
    Font& font = text.font("monospace", 20);
};

TEST_F(Widgets, PopupMenuOpensBesideThePointInsideTheWindowAndChoosesOnAPress) {
    PopupMenu menu;
    const auto run = [&](CursorPos at, bool left, bool right, std::vector<Event> events = {}) {
        return frame(at, left, right, events, [&](Canvas& canvas, const std::vector<Event>& evs) {
            for (const Event& e : evs) menu.input(e);
            return menu.update(canvas, text, font, edges);
        });
    };
    struct Case {
        CursorPos at;
        int x, y;  // where the menu's corner goes, computed by hand for a 160 x (3 lines + 4) menu
    };
    const int h = 3 * (font.line_height() + PopupMenu::kPadding) + 4;
    for (const Case& c : {Case{{10, 20}, 12, 20}, Case{{390, 20}, 390 - 160 - 2, 20}, Case{{100, 290}, 102, 300 - h},
                          Case{{399, 299}, 399 - 160 - 2, 300 - h}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        menu.open({"A", "B", "C"}, font, c.at, 400, 300);
        EXPECT_EQ(menu.rect(), (Rect{c.x, c.y, 160, h}));
        EXPECT_FALSE(run(c.at, false, true)) << "the opening press chooses nothing";
        EXPECT_TRUE(menu.is_open());
        EXPECT_EQ(pixel(c.x + 150, c.y + h - 4), kPopupFill);
    }
    // A window made smaller: the menu moves back inside it.
    menu.open({"A", "B", "C"}, font, {200, 100}, 400, 300);
    menu.keep_inside(300, 120);
    EXPECT_EQ(menu.rect(), (Rect{300 - 160, 120 - h, 160, h}));
    menu.keep_inside(100, 50);
    EXPECT_EQ(menu.rect(), (Rect{0, 0, 160, h})) << "a window smaller than the menu: its top left corner";
    // Escape closes it.
    menu.open({"A", "B", "C"}, font, {10, 20}, 400, 300);
    run({10, 20}, false, false);
    EXPECT_FALSE(run({10, 20}, false, false, {Event::key_down(Key::Escape)}));
    EXPECT_FALSE(menu.is_open());
    // A press of either button elsewhere closes it.
    for (bool left : {true, false}) {
        menu.open({"A", "B", "C"}, font, {10, 20}, 400, 300);
        run({10, 20}, false, false);
        EXPECT_FALSE(run({300, 250}, left, !left));
        EXPECT_FALSE(menu.is_open());
        run({300, 250}, false, false);
    }
    // Hovered, an item is marked; a left press on it chooses it and closes the menu; a right one does not.
    menu.open({"A", "B", "C"}, font, {10, 20}, 400, 300);
    const Rect b = menu.item_rect(1);
    EXPECT_FALSE(run({b.x + 5, b.y + 5}, false, false));
    EXPECT_EQ(pixel(b.x + b.w - 3, b.y + b.h / 2), kRed);
    EXPECT_FALSE(run({b.x + 5, b.y + 5}, false, true)) << "a right press on an item";
    EXPECT_TRUE(menu.is_open());
    run({b.x + 5, b.y + 5}, false, false);
    EXPECT_EQ(run({b.x + 5, b.y + 5}, true, false), std::optional<std::size_t>(1));
    EXPECT_FALSE(menu.is_open());
}

TEST_F(Widgets, ChoiceDialogGivesTheButtonPressedOrTheCancellingOne) {
    ChoiceDialog dialog;
    const auto run = [&](CursorPos at, bool left, std::vector<Event> events = {}) {
        return frame(at, left, false, events, [&](Canvas& canvas, const std::vector<Event>& evs) {
            for (const Event& e : evs) dialog.input(e);
            return dialog.update(canvas, text, font, edges, 400, 300);
        });
    };
    const auto centre = [](const Rect& r) { return CursorPos{r.x + r.w / 2, r.y + r.h / 2}; };
    dialog.open("Smazat sadu „Evropa“? Její soubor se přesune.", {"Smazat", "Zrušit"}, 1);
    EXPECT_FALSE(run({0, 0}, true)) << "a press in the frame it opens is not one outside it";
    EXPECT_TRUE(dialog.is_open());
    EXPECT_LE(dialog.rect().x + dialog.rect().w, 400);
    EXPECT_LE(dialog.rect().y + dialog.rect().h, 300);
    EXPECT_EQ(run(centre(dialog.button_rect(0)), false), std::nullopt);
    EXPECT_EQ(run(centre(dialog.button_rect(0)), true), std::optional<std::size_t>(0));
    EXPECT_FALSE(dialog.is_open());

    struct Case {
        const char* what;
        bool press_outside;
        std::vector<Event> events;
    };
    for (const Case& c : {Case{"Escape", false, {Event::key_down(Key::Escape)}}, Case{"a press outside", true, {}}}) {
        SCOPED_TRACE(c.what);
        run({0, 0}, false);
        dialog.open("Tisk", {"Barevně", "Černobíle", "Zrušit"}, 2);
        run({0, 0}, false);
        EXPECT_EQ(run({1, 1}, c.press_outside, c.events), std::optional<std::size_t>(2));
        EXPECT_FALSE(dialog.is_open());
    }
}

// The menu on a set directory of three sets, driven as a user would.
class MenuActions : public ::testing::Test {
protected:
    MenuActions() {
        write_test_file(sets / "Evropa.json", kEvropa);
        write_test_file(sets / "Asie.json", kAsie);
        write_test_file(sets / "Svět.json", kSvet);
        set_warning_sink([](std::string_view) {});
        env.tools = &tools;
    }
    ~MenuActions() override { set_warning_sink({}); }

    // One frame with the cursor at `at`.
    Transition frame(MenuScreen& menu, CursorPos at, bool left = false, bool right = false, std::vector<Event> events = {}) {
        begin_test_frame(window, input, edges, text, at, left, right);
        for (const Event& e : events) menu.input(e);
        return menu.update(ScreenFrame{});
    }
    // A click: the cursor there, the button down, up again; what the press frame returned.
    Transition click(MenuScreen& menu, CursorPos at, bool right = false) {
        frame(menu, at);
        Transition t = frame(menu, at, !right, right);
        frame(menu, at);
        return t;
    }
    CursorPos item(const MenuScreen& menu, std::size_t i) {
        const Rect r = menu.popup.item_rect(i);
        return {r.x + 10, r.y + r.h / 2};
    }
    CursorPos button(const MenuScreen& menu, std::size_t i) {
        const Rect& r = menu.dialog.button_rect(i);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // A right click on the entry of `name`, then a click on the action `action`.
    Transition act(MenuScreen& menu, const std::string& name, std::size_t action) {
        for (std::size_t i = 0; i < menu.maps.size(); ++i)
            if (menu.maps[i].name == name) {
                click(menu, {100, static_cast<int>(i) * kMenuEntryHeight + 30}, true);
                EXPECT_EQ(menu.target(), std::optional<std::size_t>(i));
                return click(menu, item(menu, action));
            }
        ADD_FAILURE() << name << " not in the menu";
        return {};
    }
    std::vector<std::string> names(const MenuScreen& menu) {
        std::vector<std::string> out;
        for (const QuizButton& b : menu.maps) out.push_back(b.name);
        return out;
    }

    static constexpr std::string_view kEvropa = R"({"Continent": "Evropa", "items": {"polygons": ["Česko"], "points": ["Praha", "Brno"]}})";
    static constexpr std::string_view kAsie = R"({"Continent":"Asie","items":{"points":["Peking"]}})";
    static constexpr std::string_view kSvet = R"({"Continent":"Svět","items":{}})";
    TempDir dir;
    fs::path maps = dir / "maps";
    fs::path sets = maps / "learning_sets";
    OffscreenWindow window{800, 400};
    ManualInput input;
    TextRenderer text;
    FrameInput edges{input};
    FakeTools tools;
    ScreenEnv env{window, edges, text, maps};
};

TEST_F(MenuActions, ARightClickOpensTheActionsEscapeOrAClickElsewhereClosesThem) {
    MenuScreen menu(env);
    ASSERT_EQ(names(menu), (std::vector<std::string>{"Asie", "Evropa", "Svět"}));
    EXPECT_EQ(click(menu, {100, 100}, true).to, Transition::To::Stay);
    ASSERT_TRUE(menu.popup.is_open());
    EXPECT_EQ(menu.popup.items(), MenuScreen::entry_actions());
    EXPECT_EQ(menu.target(), std::optional<std::size_t>(1));
    EXPECT_EQ(menu.popup.rect().x, 102) << "beside the cursor";
    EXPECT_TRUE(menu.takes_escape());
    const Rect shown = menu.popup.rect();
    EXPECT_EQ(menu.changes_at(), Screen::kNever) << "an open menu waits for input";
    frame(menu, {100, 100}, false, false, {Event::key_down(Key::Escape)});
    EXPECT_FALSE(menu.popup.is_open());
    EXPECT_FALSE(menu.takes_escape());
    EXPECT_EQ(rgb_of(window.surface().pixel(shown.x + shown.w - 5, shown.y + shown.h - 5)), kWhite)
        << "the frame of the Escape draws the list without it";

    // A left click elsewhere closes it and starts no quiz, though it lands on an entry.
    click(menu, {100, 100}, true);
    ASSERT_TRUE(menu.popup.is_open());
    EXPECT_EQ(click(menu, {50, 30}).to, Transition::To::Stay);
    EXPECT_FALSE(menu.popup.is_open());
    EXPECT_EQ(frame(menu, {50, 30}).to, Transition::To::Stay);
    EXPECT_EQ(frame(menu, {50, 30}, true).to, Transition::To::Quiz) << "the next press acts as before";

    // The wheel closes it: the list would move from under it.
    frame(menu, {50, 30});
    click(menu, {100, 100}, true);
    ASSERT_TRUE(menu.popup.is_open());
    edges.begin_frame();
    menu.update(ScreenFrame{2});
    EXPECT_FALSE(menu.popup.is_open());

    // On the empty area: the results.
    frame(menu, {600, 300});
    click(menu, {600, 300}, true);
    ASSERT_TRUE(menu.popup.is_open());
    EXPECT_EQ(menu.popup.items(), MenuScreen::area_actions());
    EXPECT_EQ(menu.target(), std::nullopt);
    EXPECT_LE(menu.popup.rect().x + menu.popup.rect().w, 800);
    click(menu, item(menu, 0));
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"results"}));
    ASSERT_TRUE(menu.dialog.is_open());
    EXPECT_EQ(menu.dialog.message(), "výsledky");
    click(menu, button(menu, 0));
    EXPECT_FALSE(menu.dialog.is_open());
    EXPECT_EQ(tree_of(maps).size(), 3u) << "nothing written by the menu";
}

TEST_F(MenuActions, KopieWritesACopyByteForByte) {
    MenuScreen menu(env);
    for (const char* copy : {"Evropa (kopie)", "Evropa (kopie 2)"}) {
        act(menu, "Evropa", 1);
        ASSERT_TRUE(menu.dialog.is_open());
        EXPECT_EQ(menu.dialog.message(), "Sada „" + std::string(copy) + "“ je kopií sady „Evropa“.");
        click(menu, button(menu, 0));
    }
    std::vector<std::string> listed = names(menu);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Asie", "Evropa", "Evropa (kopie 2)", "Evropa (kopie)", "Svět"}));
    EXPECT_EQ(read_test_file(sets / "Evropa (kopie).json"), kEvropa);
    EXPECT_EQ(read_test_file(sets / "Evropa (kopie 2).json"), kEvropa);
    EXPECT_EQ(tree_of(maps).size(), 5u);
}

TEST_F(MenuActions, PrejmenovatEditsTheNameInPlaceEnterSavesEscapeCancels) {
    MenuScreen menu(env);
    act(menu, "Evropa", 2);
    ASSERT_EQ(menu.renaming(), std::optional<std::size_t>(1));
    EXPECT_EQ(menu.rename_text(), "Evropa");
    EXPECT_TRUE(menu.takes_escape());
    const auto before = tree_of(maps);

    // A name in use, then one that no set may have: refused with a message, nothing changes.
    std::vector<Event> erase(6, Event::key_down(Key::Backspace));
    frame(menu, {100, 100}, false, false, erase);
    frame(menu, {100, 100}, false, false, {Event::text_input("Asie"), Event::key_down(Key::Return)});
    EXPECT_EQ(menu.rename_message(), "Sada nebyla přejmenována: sada „Asie“ už existuje.");
    EXPECT_EQ(tree_of(maps), before);
    EXPECT_EQ(menu.renaming(), std::optional<std::size_t>(1)) << "still editing";
    frame(menu, {100, 100}, false, false, {Event::text_input("/x"), Event::key_down(Key::Return)});
    EXPECT_NE(menu.rename_message().find("„/“"), std::string::npos) << menu.rename_message();
    EXPECT_EQ(tree_of(maps), before);

    // Escape cancels; the name stays.
    frame(menu, {100, 100}, false, false, {Event::key_down(Key::Escape)});
    EXPECT_EQ(menu.renaming(), std::nullopt);
    EXPECT_EQ(names(menu), (std::vector<std::string>{"Asie", "Evropa", "Svět"}));
    EXPECT_EQ(tree_of(maps), before);

    // Typed anew and saved with Enter.
    act(menu, "Evropa", 2);
    frame(menu, {100, 100}, false, false, erase);
    frame(menu, {100, 100}, false, false, {Event::text_input("Moje Evropa"), Event::key_down(Key::Return)});
    EXPECT_EQ(menu.renaming(), std::nullopt);
    EXPECT_EQ(names(menu), (std::vector<std::string>{"Asie", "Moje Evropa", "Svět"}));
    EXPECT_EQ(tree_of(maps), (std::map<std::string, std::string>{
                                 {"learning_sets/Asie.json", std::string(kAsie)},
                                 {"learning_sets/Moje Evropa.json", std::string(kEvropa)},
                                 {"learning_sets/Svět.json", std::string(kSvet)},
                                 {"removed_sets.json", removed_sets_text({"Evropa"})}}));
}

TEST_F(MenuActions, SmazatAsksFirstThenMovesTheFileIntoSmazane) {
    MenuScreen menu(env);
    const auto before = tree_of(maps);
    act(menu, "Asie", 3);
    ASSERT_TRUE(menu.dialog.is_open());
    EXPECT_EQ(menu.dialog.buttons(), (std::vector<std::string>{"Smazat", "Zrušit"}));
    EXPECT_NE(menu.dialog.message().find("Smazat sadu „Asie“?"), std::string::npos);
    click(menu, button(menu, 1));
    EXPECT_FALSE(menu.dialog.is_open());
    EXPECT_EQ(tree_of(maps), before) << "Zrušit";

    act(menu, "Asie", 3);
    click(menu, button(menu, 0));
    EXPECT_EQ(names(menu), (std::vector<std::string>{"Evropa", "Svět"}));
    ASSERT_TRUE(menu.dialog.is_open());
    EXPECT_NE(menu.dialog.message().find("je smazána"), std::string::npos) << menu.dialog.message();
    EXPECT_EQ(tree_of(maps), (std::map<std::string, std::string>{
                                 {"learning_sets/Evropa.json", std::string(kEvropa)},
                                 {"learning_sets/Svět.json", std::string(kSvet)},
                                 {"smazane/Asie.json", std::string(kAsie)},
                                 {"removed_sets.json", removed_sets_text({"Asie"})}}));
    click(menu, button(menu, 0));
    EXPECT_FALSE(menu.dialog.is_open());
}

TEST_F(MenuActions, ExportPrintAndEditGoWhereTheyShould) {
    MenuScreen menu(env);
    act(menu, "Evropa", 4);
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"export Evropa"}));
    EXPECT_EQ(menu.dialog.message(), "exportováno");
    click(menu, button(menu, 0));

    for (std::size_t choice : {0u, 1u, 2u}) {
        if (choice == 0) {
            // The press on "Tisk…" comes in a frame that drew the action menu: the next frame
            // draws the dialog alone, and then the menu waits.
            click(menu, {100, kMenuEntryHeight + 30}, true);
            frame(menu, item(menu, 5));
            EXPECT_EQ(menu.changes_at(), Screen::kNever);
            frame(menu, item(menu, 5), true);
            EXPECT_EQ(menu.changes_at(), Screen::kNextFrame);
            frame(menu, item(menu, 5), true);
            EXPECT_EQ(menu.changes_at(), Screen::kNever);
            frame(menu, item(menu, 5));
        } else {
            act(menu, "Evropa", 5);
        }
        ASSERT_TRUE(menu.dialog.is_open());
        EXPECT_EQ(menu.dialog.buttons(), (std::vector<std::string>{"Barevně", "Černobíle", "Zrušit"}));
        click(menu, button(menu, choice));
        if (choice == 2) {
            EXPECT_FALSE(menu.dialog.is_open()) << "Zrušit";
            continue;
        }
        // The print runs: its message stays until OK, the menu looks in every 100 ms, and the
        // end is said once it comes.
        EXPECT_EQ(menu.dialog.message(), "tiskne se");
        EXPECT_EQ(menu.changes_at(), input.now + 100);
        input.now += 60;
        EXPECT_EQ(menu.changes_at(), input.now + 40) << "a time of the frame, not of the asking";
        click(menu, button(menu, 0));
        EXPECT_FALSE(menu.dialog.is_open());
        frame(menu, {600, 300});
        EXPECT_FALSE(menu.dialog.is_open());
        tools.done = true;
        frame(menu, {600, 300});
        ASSERT_TRUE(menu.dialog.is_open());
        EXPECT_EQ(menu.dialog.message(), "vytištěno");
        EXPECT_EQ(menu.changes_at(), Screen::kNextFrame);
        click(menu, button(menu, 0));
        frame(menu, {600, 300});
        EXPECT_EQ(menu.changes_at(), Screen::kNever);
    }
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"export Evropa", "print Evropa colour 3", "print Evropa bw 3"}));

    const Transition t = act(menu, "Evropa", 0);
    EXPECT_EQ(t.to, Transition::To::SetEditor);
    EXPECT_TRUE(t.edit_set);
    EXPECT_EQ(t.set_name, "Evropa");
    EXPECT_EQ(t.continent, "Evropa");
    EXPECT_EQ(t.items, menu.maps[1].item_list);
    EXPECT_EQ(tree_of(maps).size(), 3u);
}

}  // namespace
