#pragma once
// The set editor: builds a quiz set from the term catalogue.

#include <utility>

#include "loop_managers/input_capture.hpp"
#include "loop_managers/screen_env.hpp"
#include "mapdata/term_lists.hpp"
#include "platform/event.hpp"

class CreatorLoopManager {
public:
    explicit CreatorLoopManager(ScreenEnv& env);  // reads the catalogue; throws DataError

    bool active = false;
    TermLists objects;  // the catalogue
    InputCapture input_capture;

    void input(const Event& event);
    // (stay, open term editor)
    std::pair<bool, bool> update();

private:
    ScreenEnv& env_;
};
