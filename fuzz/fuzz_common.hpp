#pragma once
// Shared by the fuzz targets.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <string_view>

#include "mapdata/warnings.hpp"

// Fails the run with a message: libFuzzer keeps the input that did it.
#define FUZZ_CHECK(condition, message)                                                      \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: check failed: %s: %s\n", __FILE__, __LINE__, #condition, \
                         std::string(message).c_str());                                     \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Warnings about degenerate records are expected here; they would only flood the output.
inline void silence_warnings() {
    set_warning_sink([](std::string_view) {});
}

inline bool pure_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
