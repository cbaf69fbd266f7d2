#pragma once
// Naming mode: a place is marked on the map, the user types its name and presses Return.

#include <cstdint>
#include <string_view>

#include "platform/color.hpp"

class QuizLoopManager;

inline constexpr Rgb kNamingMarkColour{50, 70, 150};
inline constexpr int kAnswerBoxMinWidth = 150;
inline constexpr Rgb kAnswerBoxRest{150, 150, 170};
inline constexpr Rgb kAnswerRight{50, 200, 50};
inline constexpr Rgb kAnswerWrong{200, 60, 60};
inline constexpr std::int64_t kNamingFeedbackMs = 1000;

// Answers are compared lower-cased and then transliterated to ASCII, nothing else normalised.
[[nodiscard]] bool answers_match(std::string_view answer, std::string_view name);

// The mode-2 block of the quiz frame: the marked place, the answer box and the submission.
void run_naming_mode(QuizLoopManager& quiz);
