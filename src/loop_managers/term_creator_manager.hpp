#pragma once
// The term editor: draws a new point, line or area on the map and saves it.

#include <utility>

#include "loop_managers/quiz_loop_manager.hpp"
#include "mapdata/map_data.hpp"

class Term_Creator_Manager : public QuizLoopManager {
public:
    Term_Creator_Manager(ScreenEnv& env, const MapData& high, const MapData& medium, const MapData& low,
                         TermLists placeholder, Rng& rng);

    // (stay, the map files written since construction)
    std::pair<bool, ChangeFlags> update();

private:
    ChangeFlags changes;
};
