#pragma once
// Helpers for the tests of src/mapdata.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "mapdata/warnings.hpp"

// Collects warn() messages while alive.
class WarningCapture {
public:
    WarningCapture() {
        set_warning_sink([this](std::string_view m) { messages.emplace_back(m); });
    }
    ~WarningCapture() { set_warning_sink({}); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;
    std::vector<std::string> messages;
};

// Root ignores file permissions; to make the file system refuse a write, a test running as root
// drops its effective user id to "nobody" for a while.
class Unprivileged {
public:
    Unprivileged() {
        if (::geteuid() == 0) dropped_ = ::seteuid(65534) == 0;
    }
    ~Unprivileged() {
        if (dropped_) (void)::seteuid(0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    // Whether permissions now apply to this process.
    [[nodiscard]] bool effective() const { return ::geteuid() != 0; }

private:
    bool dropped_ = false;
};

// The names of the entries of a directory, sorted.
inline std::vector<std::string> entry_names(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
