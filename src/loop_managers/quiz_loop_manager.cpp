#include "loop_managers/quiz_loop_manager.hpp"

// Placeholder until the quiz screen lands.
QuizLoopManager::QuizLoopManager(ScreenEnv& env, const MapData&, const MapData&, const MapData&, TermLists, Rng&)
    : env_(env) {}

void QuizLoopManager::input(const Event& event) { input_capture.handle_event(event); }

void QuizLoopManager::update() {}
