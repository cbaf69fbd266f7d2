#pragma once
// The window's drawing surface as screens reach it. A resize replaces the surface underneath, so
// screens ask for it whenever they draw instead of keeping it.

#include "platform/surface.hpp"

class WindowSurface {
public:
    virtual ~WindowSurface() = default;
    [[nodiscard]] virtual Surface& surface() = 0;
    [[nodiscard]] int width() { return surface().width(); }
    [[nodiscard]] int height() { return surface().height(); }
    // Between a window and the whole desktop; the size change arrives as a Resized event.
    virtual void toggle_fullscreen() {}
};

// A window surface in memory: tests, the benchmark.
class OffscreenWindow final : public WindowSurface {
public:
    OffscreenWindow(int width, int height) : surface_(width, height, Surface::Kind::Opaque) {}
    [[nodiscard]] Surface& surface() override { return surface_; }
    void resize(int width, int height) { surface_ = Surface(width, height, Surface::Kind::Opaque); }
    void toggle_fullscreen() override { fullscreen_ = !fullscreen_; }
    [[nodiscard]] bool fullscreen() const { return fullscreen_; }

private:
    Surface surface_;
    bool fullscreen_ = false;
};
