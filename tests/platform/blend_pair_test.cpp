// Two pixels blended at once must come out as two single blends would.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/raster/blend.hpp"

namespace {

// One pixel as the canvas paints it on an opaque target.
std::uint32_t single(std::uint32_t d, std::uint32_t colour, std::uint32_t cover) {
    if (cover >= 255) return colour;
    if (cover == 0) return d;
    return raster::blend_keep_alpha(d, colour, cover);
}

TEST(BlendPair, EveryCoverageGivesTheSinglePixelResult) {
    std::mt19937 rng(99);
    for (int trial = 0; trial < 40; ++trial) {
        // Opaque targets carry anything in their alpha byte; the colour is always opaque.
        const std::uint32_t colour = 0xFF000000u | (rng() & 0xFFFFFFu);
        const std::uint32_t p0 = rng();
        const std::uint32_t p1 = rng();
        for (std::uint32_t a0 = 0; a0 <= 255; ++a0) {
            const std::uint32_t a1 = (a0 * 37 + static_cast<std::uint32_t>(trial)) % 256;
            std::uint32_t d0 = p0;
            std::uint32_t d1 = p1;
            raster::blend_pair_keep_alpha(d0, d1, colour, a0, a1);
            ASSERT_EQ(d0, single(p0, colour, a0)) << std::hex << p0 << " " << colour << " " << std::dec << a0;
            ASSERT_EQ(d1, single(p1, colour, a1)) << std::hex << p1 << " " << colour << " " << std::dec << a1;
        }
    }
}

}  // namespace
