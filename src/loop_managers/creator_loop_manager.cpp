#include "loop_managers/creator_loop_manager.hpp"

// Placeholder until the set editor lands.
CreatorLoopManager::CreatorLoopManager(ScreenEnv& env) : objects(read_catalogue(env.maps_dir)), env_(env) {}

void CreatorLoopManager::input(const Event&) {}

std::pair<bool, bool> CreatorLoopManager::update() { return {true, false}; }
