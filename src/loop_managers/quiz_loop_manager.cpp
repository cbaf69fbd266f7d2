#include "loop_managers/quiz_loop_manager.hpp"

namespace {
constexpr double kQuizHighThreshold = 120.0;
}

QuizLoopManager::QuizLoopManager(ScreenEnv& env, const MapData& high, const MapData& medium, const MapData& low,
                                 TermLists items, Rng& rng)
    : QuizLoopManager(env, high, medium, low, std::move(items), rng, kQuizHighThreshold) {}

QuizLoopManager::QuizLoopManager(ScreenEnv& env, const MapData&, const MapData&, const MapData&, TermLists, Rng&,
                                 double)
    : env_(env), font(env.text.font("Arial", 30)) {}

void QuizLoopManager::input(const Event& event) { input_capture.handle_event(event); }

void QuizLoopManager::update() {}
