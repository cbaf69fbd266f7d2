#pragma once
// Bad inputs met at start-up: a damaged copy of the small maps directory and what the program
// must make of it. Tried in process (the loaders and the loop, as the program runs them) and
// through the real program binary.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

enum class Outcome {
    Refused,  // the program does not start: exit status 1, the message on standard error
    Runs,     // the program starts and keeps working; the fault is reported as a warning
};

struct StartCase {
    std::string name;  // a test name: letters, digits, underscores
    std::function<void(const std::filesystem::path& maps)> damage;
    Outcome outcome = Outcome::Refused;
    // Refused: the first line of the program's message ("Mapová data nelze načíst.", ...).
    std::string headline;
    // Fragments of the error (Refused) or of the warnings (Runs), each naming what is wrong.
    std::vector<std::string> message;
    // Runs: whether the warning comes at start-up already (otherwise only once a quiz opens).
    bool warns_at_start = true;
    // The case needs permissions to bind (an unreadable file): run as an unprivileged user.
    bool unprivileged = false;
};

const std::vector<StartCase>& start_cases();

inline void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
