#pragma once
// The quiz screen: the zoomable map and the three modes.

#include <random>

#include "loop_managers/input_capture.hpp"
#include "loop_managers/screen_env.hpp"
#include "mapdata/map_data.hpp"
#include "mapdata/term_lists.hpp"
#include "platform/event.hpp"

using Rng = std::mt19937_64;

class QuizLoopManager {
public:
    // The levels arrive High, Medium, Low.
    QuizLoopManager(ScreenEnv& env, const MapData& high, const MapData& medium, const MapData& low, TermLists items,
                    Rng& rng);
    virtual ~QuizLoopManager() = default;

    bool active = true;
    InputCapture input_capture;

    void input(const Event& event);
    void update();

protected:
    ScreenEnv& env_;
};
