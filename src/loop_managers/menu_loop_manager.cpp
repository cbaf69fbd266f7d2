#include "loop_managers/menu_loop_manager.hpp"

// Placeholder until the menu lands: stays, showing nothing.
MenuLoopManager::MenuLoopManager(ScreenEnv& env) : env_(env) {}

std::pair<int, std::optional<TermLists>> MenuLoopManager::update(int) { return {0, std::nullopt}; }
