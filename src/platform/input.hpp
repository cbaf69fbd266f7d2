#pragma once
// The polled input state that screens read each frame: cursor, mouse buttons, keys, tick count.

#include <cstdint>

#include "platform/event.hpp"

enum class MouseButton { Left, Middle, Right };

struct CursorPos {
    int x = 0;
    int y = 0;
    friend bool operator==(const CursorPos&, const CursorPos&) = default;
};

class Input {
public:
    virtual ~Input() = default;
    [[nodiscard]] virtual CursorPos cursor() const = 0;  // window pixels
    [[nodiscard]] virtual bool button(MouseButton b) const = 0;
    [[nodiscard]] virtual bool key_held(Key k) const = 0;
    [[nodiscard]] virtual std::uint32_t ticks() const = 0;  // milliseconds since start-up
};

// Input whose state the owner sets directly: tests, the benchmark, scripted runs.
class ManualInput final : public Input {
public:
    CursorPos cursor_pos{};
    bool left = false;
    bool middle = false;
    bool right = false;
    bool return_held = false;
    std::uint32_t now = 0;

    [[nodiscard]] CursorPos cursor() const override { return cursor_pos; }
    [[nodiscard]] bool button(MouseButton b) const override {
        return b == MouseButton::Left ? left : b == MouseButton::Middle ? middle : right;
    }
    [[nodiscard]] bool key_held(Key k) const override { return k == Key::Return && return_held; }
    [[nodiscard]] std::uint32_t ticks() const override { return now; }
};
