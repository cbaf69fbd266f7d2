// The window under SDL's dummy video driver: the choice of the present path, and a window whose
// surface SDL cannot give at some size.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl_platform.hpp"

namespace {

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        session_ = std::make_unique<SdlSession>();
    }
    void TearDown() override { session_.reset(); }

private:
    std::unique_ptr<SdlSession> session_;
};

TEST(PresentPath, SoftwareRenderersAreRecognised) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) HD Graphics (swrast)", true},
        {"Software Rasterizer", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_software_gl_renderer(c.renderer), c.software) << c.renderer;
}

TEST_F(SdlWindowTest, TheUsersSettingDecidesThePath) {
    struct Case {
        const char* value;
        PresentPath path;
    };
    const Case cases[] = {{"0", PresentPath::Framebuffer},
                          {"false", PresentPath::Framebuffer},
                          {"software", PresentPath::Framebuffer},
                          {"1", PresentPath::Texture},
                          {"opengl", PresentPath::Texture}};
    for (const Case& c : cases) {
        setenv("SDL_FRAMEBUFFER_ACCELERATION", c.value, 1);
        EXPECT_EQ(choose_present_path(), c.path) << c.value;
    }
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    // The dummy driver has no GPU to use.
    EXPECT_EQ(choose_present_path(), PresentPath::Framebuffer);
}

TEST_F(SdlWindowTest, ASizeWithoutSurfaceKeepsTheLastSizeAndSkipsPresents) {
    SdlWindow window("test", 200, 100);
    ASSERT_EQ(window.width(), 200);
    window.surface().fill(Rgb{1, 2, 3});
    window.present();

    // A row wider than SDL can address: no surface at this size.
    SDL_SetWindowSize(window.sdl(), 600'000'000, 100);
    Surface& kept = window.surface();
    EXPECT_TRUE(window.surface_failed());
    ASSERT_TRUE(kept.valid());
    EXPECT_EQ(kept.width(), 200);
    EXPECT_EQ(kept.height(), 100);
    kept.fill(Rgb{4, 5, 6});  // the screens go on drawing into it
    EXPECT_EQ(rgb_of(kept.pixel(199, 99)), (Rgb{4, 5, 6}));
    window.present();  // skipped, no crash
    EXPECT_EQ(&window.surface(), &kept);

    // A size that works again gives the window's own surface at that size.
    SDL_SetWindowSize(window.sdl(), 300, 150);
    Surface& back = window.surface();
    EXPECT_FALSE(window.surface_failed());
    EXPECT_EQ(back.width(), 300);
    EXPECT_EQ(back.height(), 150);
    back.fill(Rgb{7, 8, 9});
    window.present();
    const SDL_Surface* own = SDL_GetWindowSurface(window.sdl());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(rgb_of(static_cast<const std::uint32_t*>(own->pixels)[0]), (Rgb{7, 8, 9}));
}

}  // namespace
