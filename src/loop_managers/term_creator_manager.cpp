#include "loop_managers/term_creator_manager.hpp"

// Placeholder until the term editor lands.
Term_Creator_Manager::Term_Creator_Manager(ScreenEnv& env, const MapData& high, const MapData& medium,
                                           const MapData& low, TermLists placeholder, Rng& rng)
    : QuizLoopManager(env, high, medium, low, std::move(placeholder), rng) {}

std::pair<bool, ChangeFlags> Term_Creator_Manager::update() { return {true, changes}; }
