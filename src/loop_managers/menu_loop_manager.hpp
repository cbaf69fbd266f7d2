#pragma once
// The set menu: the list of quiz sets, the way into a quiz and into the set editor.

#include <optional>
#include <utility>

#include "loop_managers/screen_env.hpp"
#include "mapdata/term_lists.hpp"

class MenuLoopManager {
public:
    explicit MenuLoopManager(ScreenEnv& env);

    bool active = true;

    // Draws the menu; returns (0, none) to stay, (1, none) for "Nový kvíz", (2, items) for a chosen set.
    std::pair<int, std::optional<TermLists>> update(int scroll_value);

private:
    ScreenEnv& env_;
};
