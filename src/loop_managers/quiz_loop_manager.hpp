#pragma once
// The quiz screen: the zoomable map and the three modes (click, naming, test).

#include <random>

#include "loop_managers/input_capture.hpp"
#include "loop_managers/screen_env.hpp"
#include "mapdata/map_data.hpp"
#include "mapdata/term_lists.hpp"
#include "platform/event.hpp"
#include "platform/text.hpp"

using Rng = std::mt19937_64;

class QuizLoopManager {
public:
    // The levels arrive High, Medium, Low.
    QuizLoopManager(ScreenEnv& env, const MapData& high, const MapData& medium, const MapData& low, TermLists items,
                    Rng& rng);
    virtual ~QuizLoopManager() = default;
    QuizLoopManager(const QuizLoopManager&) = delete;
    QuizLoopManager& operator=(const QuizLoopManager&) = delete;

    bool active = true;
    InputCapture input_capture;

    // Zoom, pan, resize and the text capture, for one event.
    void input(const Event& event);
    void update();

protected:
    // `high_threshold`: the scale from which the High level is drawn (120 here, 60 in the term editor).
    QuizLoopManager(ScreenEnv& env, const MapData& high, const MapData& medium, const MapData& low, TermLists items,
                    Rng& rng, double high_threshold);

    ScreenEnv& env_;
    Font& font;  // "Arial" 30, every text of the screen
    // Press latch, true = disarmed in the quiz (the term editor uses it the other way round).
    bool clicked = true;
};
