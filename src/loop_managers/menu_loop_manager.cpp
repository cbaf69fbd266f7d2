#include "loop_managers/menu_loop_manager.hpp"

#include <algorithm>
#include <string>

#include "loop_managers/palette.hpp"
#include "mapdata/warnings.hpp"
#include "platform/canvas.hpp"

MenuLoopManager::MenuLoopManager(ScreenEnv& env) : new_b(env.text.font("monospace", 20)), env_(env) {
    Font& font = env.text.font("monospace", 20);
    std::vector<std::string> warnings;
    std::vector<SetFile> files = list_learning_sets(env.maps_dir, warnings);
    for (const std::string& w : warnings) warn(w);
    maps.reserve(files.size());
    for (SetFile& f : files)
        maps.emplace_back(font, std::move(f.display_name), std::move(f.set.continent), std::move(f.set.items));
}

std::pair<MenuChoice, std::optional<TermLists>> MenuLoopManager::update(int scroll_value) {
    Surface& screen = env_.window.surface();
    Canvas canvas(screen);
    const int h = screen.height();
    const int v = h - new_b.height;  // the view: the window less the new-set button
    const double content = static_cast<double>(maps.size()) * button_height;

    int o = 0;
    if (v > 0 && content > v) {
        const double b = (v / content) * v;
        const double m = v - b;
        // The offset follows the bar as the previous frame left it.
        if (m > 0) o = static_cast<int>((scroll_pos / m) * (content - v));
        scroll_pos = std::min(std::max(scroll_pos + scroll_value, 0.0), v - b);
        canvas.fill_rect(Rect{305, static_cast<int>(scroll_pos), 20, static_cast<int>(b)}, kMenuRed);
    } else {
        // No bar; a window too low for any view (v <= 0) draws none either and keeps the position.
        canvas.rect_outline(Rect{305, 0, 20, h}, 2, kWhite);
    }
    if (v > 0) canvas.rect_outline(Rect{300, 0, 30, v}, 4, kBlack);

    // An entry lying under "Nový kvíz" takes no press there: a click on the button opens the
    // set editor, whatever the list's offset.
    int y = -o;
    for (QuizButton& entry : maps) {
        if (entry.draw(env_, y, items_width, v)) {
            active = false;
            chosen_set = entry.name;
            return {MenuChoice::Quiz, entry.item_list};
        }
        y += button_height;
    }
    if (new_b.draw(env_, items_width)) {
        active = false;
        return {MenuChoice::SetEditor, std::nullopt};
    }
    return {MenuChoice::Stay, std::nullopt};
}
