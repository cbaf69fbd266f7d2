#include "mapdata/warnings.hpp"

#include <cstdio>
#include <string>
#include <utility>

namespace {

std::function<void(std::string_view)>& current_sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

}  // namespace

void warn(std::string_view message) {
    if (const auto& sink = current_sink()) {
        sink(message);
        return;
    }
    warn_on_stderr(message);
}

void warn_on_stderr(std::string_view message) {
    std::string line = "geoquiz: ";
    line.append(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void set_warning_sink(std::function<void(std::string_view)> sink) { current_sink() = std::move(sink); }
