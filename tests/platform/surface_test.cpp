#include "platform/surface.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <utility>

#include "platform/raster/blend.hpp"

namespace {

std::uint32_t argb(int a, int r, int g, int b) {
    return raster::pack(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(g),
                        static_cast<std::uint32_t>(b));
}

int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

int max_channel_diff(std::uint32_t p, std::uint32_t q) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(channel(p, shift) - channel(q, shift)));
    return d;
}

// ---- blending arithmetic -----------------------------------------------------------------

TEST(Blend, Div255RoundsExactlyOverTheWholeRange) {
    for (std::uint32_t v = 0; v <= 255 * 255; ++v)
        ASSERT_EQ(raster::div255(v), static_cast<std::uint32_t>(std::lround(v / 255.0))) << v;
}

TEST(Blend, KeepAlphaMatchesRoundedFormulaForEveryByteTriple) {
    for (int a = 0; a < 256; ++a)
        for (int s = 0; s < 256; ++s)
            for (int d = 0; d < 256; d += 3) {
                const std::uint32_t src = argb(0, s, 255 - s, s ^ 0x5A);
                const std::uint32_t dst = argb(77, d, d ^ 0xA5, 255 - d);
                const std::uint32_t out = raster::blend_keep_alpha(dst, src, static_cast<std::uint32_t>(a));
                ASSERT_EQ(out >> 24, 77u);
                for (int shift : {0, 8, 16}) {
                    const int sc = channel(src, shift);
                    const int dc = channel(dst, shift);
                    const int want = static_cast<int>(std::lround((sc * a + dc * (255 - a)) / 255.0));
                    ASSERT_EQ(channel(out, shift), want) << "a=" << a << " s=" << sc << " d=" << dc;
                }
            }
}

TEST(Blend, OverTransparentGivesTheColourWithCoverageAsAlpha) {
    for (std::uint32_t a : {1u, 64u, 200u, 255u}) {
        const std::uint32_t out = raster::blend_over(argb(0, 9, 9, 9), argb(255, 10, 20, 30), a);
        EXPECT_EQ(out, argb(static_cast<int>(a), 10, 20, 30));
    }
}

TEST(Blend, OverOpaqueEqualsTheOpaqueBlend) {
    const std::uint32_t dst = argb(255, 0, 100, 250);
    const std::uint32_t src = argb(255, 200, 50, 0);
    EXPECT_EQ(raster::blend_over(dst, src, 90), raster::blend_keep_alpha(dst, src, 90));
}

TEST(Blend, OverTranslucentFollowsTheStraightAlphaFormula) {
    const std::uint32_t dst = argb(100, 0, 0, 200);
    const std::uint32_t out = raster::blend_over(dst, argb(255, 255, 0, 0), 128);
    const double a = 128 / 255.0;
    const double da = 100 / 255.0;
    const double oa = a + da * (1 - a);
    EXPECT_NEAR(out >> 24, oa * 255, 1.0);
    EXPECT_NEAR(channel(out, 16), 255 * a / oa, 1.0);
    EXPECT_NEAR(channel(out, 0), 200 * da * (1 - a) / oa, 1.0);
}

// ---- construction, fill, clear -------------------------------------------------------------

TEST(SurfaceBasics, NewSurfacesStartBlackOrTransparent) {
    const Surface opaque(7, 5, Surface::Kind::Opaque);
    const Surface alpha(7, 5, Surface::Kind::Alpha);
    ASSERT_TRUE(opaque.valid());
    ASSERT_TRUE(alpha.valid());
    EXPECT_EQ(opaque.width(), 7);
    EXPECT_EQ(opaque.height(), 5);
    EXPECT_GE(opaque.stride(), 7);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(opaque.pixel(x, y), 0xFF000000u);
            EXPECT_EQ(alpha.pixel(x, y), 0u);
        }
    EXPECT_EQ(alpha.dirty().w, 0);
    EXPECT_EQ(opaque.surface_alpha(), 255);
}

TEST(SurfaceBasics, ZeroWidthSurfaceKeepsItsHeightAndHoldsNoPixels) {
    const Surface s(0, 33, Surface::Kind::Alpha);
    EXPECT_FALSE(s.valid());
    EXPECT_EQ(s.width(), 0);
    EXPECT_EQ(s.height(), 33);
    EXPECT_THROW(Surface(-1, 3, Surface::Kind::Opaque), std::invalid_argument);
}

TEST(SurfaceBasics, FillSetsEveryPixelOpaque) {
    for (Surface::Kind kind : {Surface::Kind::Opaque, Surface::Kind::Alpha}) {
        Surface s(9, 4, kind);
        s.fill({10, 20, 30});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 9; ++x) ASSERT_EQ(s.pixel(x, y), argb(255, 10, 20, 30));
        if (kind == Surface::Kind::Alpha) {
            EXPECT_EQ(s.dirty(), (Rect{0, 0, 9, 4}));
        }
    }
}

TEST(SurfaceBasics, ClearTouchesOnlyTheDirtyBoxAndEmptiesIt) {
    Surface s(10, 10, Surface::Kind::Alpha);
    s.row(2)[3] = argb(255, 1, 2, 3);
    s.row(8)[8] = argb(255, 4, 5, 6);  // written without marking: outside the box on purpose
    s.mark_dirty(2, 1, 5, 4);
    s.clear();
    EXPECT_EQ(s.pixel(3, 2), 0u);
    EXPECT_EQ(s.pixel(8, 8), argb(255, 4, 5, 6));
    EXPECT_EQ(s.dirty().w, 0);
    EXPECT_EQ(s.dirty().h, 0);
}

TEST(SurfaceBasics, ClearInRowsClearsTheDirtyBoxRowByRowAndForgetsItAfterwards) {
    Surface s(10, 10, Surface::Kind::Alpha);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) s.row(y)[x] = argb(255, x, y, 7);
    s.mark_dirty(2, 1, 6, 9);  // columns 2..5, rows 1..8
    s.clear_rows(0, 4);
    EXPECT_EQ(s.dirty(), (Rect{2, 1, 4, 8})) << "the box stays until every band is cleared";
    EXPECT_EQ(s.pixel(2, 1), 0u);
    EXPECT_EQ(s.pixel(5, 3), 0u);
    EXPECT_EQ(s.pixel(5, 4), argb(255, 5, 4, 7)) << "a row of another band";
    EXPECT_EQ(s.pixel(1, 2), argb(255, 1, 2, 7)) << "left of the box";
    EXPECT_EQ(s.pixel(6, 2), argb(255, 6, 2, 7)) << "right of the box";
    EXPECT_EQ(s.pixel(3, 0), argb(255, 3, 0, 7)) << "above the box";
    s.clear_rows(4, 99);
    EXPECT_EQ(s.pixel(5, 8), 0u);
    EXPECT_EQ(s.pixel(5, 9), argb(255, 5, 9, 7)) << "below the box";
    s.forget_dirty();
    EXPECT_EQ(s.dirty().w, 0);
}

TEST(SurfaceBasics, AnAliasDrawsIntoTheSamePixelsWithADirtyBoxOfItsOwn) {
    Surface s(8, 6, Surface::Kind::Alpha);
    s.set_surface_alpha(100);
    s.mark_dirty(0, 0, 2, 2);
    {
        Surface a = Surface::alias(s);
        EXPECT_EQ(a.kind(), Surface::Kind::Alpha);
        EXPECT_EQ(a.surface_alpha(), 100);
        EXPECT_EQ(a.dirty().w, 0) << "starts empty";
        a.row(4)[5] = argb(255, 9, 9, 9);
        a.mark_dirty(5, 4, 6, 5);
        EXPECT_EQ(a.dirty(), (Rect{5, 4, 1, 1}));
    }
    EXPECT_EQ(s.pixel(5, 4), argb(255, 9, 9, 9)) << "the pixels outlive the alias";
    EXPECT_EQ(s.dirty(), (Rect{0, 0, 2, 2})) << "the original's box is its own";
}

TEST(SurfaceBasics, ClearOfAnOpaqueSurfaceMakesItBlack) {
    Surface s(4, 3, Surface::Kind::Opaque);
    s.fill({200, 200, 200});
    s.clear();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.pixel(x, y), 0xFF000000u);
}

TEST(SurfaceBasics, DirtyBoxGrowsAsTheUnionAndIsClipped) {
    struct Case {
        int x0, y0, x1, y1;
        Rect want;  // after this mark, cumulative
    };
    const Case cases[] = {
        {2, 3, 4, 5, {2, 3, 2, 2}},       // first box
        {6, 1, 7, 2, {2, 1, 5, 4}},       // union
        {5, 5, 5, 9, {2, 1, 5, 4}},       // empty box: no change
        {-10, 4, 3, 100, {0, 1, 7, 19}},  // clipped to the 20 x 20 surface
        {30, 30, 40, 40, {0, 1, 7, 19}},  // entirely outside
    };
    Surface s(20, 20, Surface::Kind::Alpha);
    for (const Case& c : cases) {
        s.mark_dirty(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(s.dirty(), c.want) << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1;
    }
    s.mark_all_dirty();
    EXPECT_EQ(s.dirty(), (Rect{0, 0, 20, 20}));
}

TEST(SurfaceBasics, MoveTransfersThePixels) {
    Surface a(5, 5, Surface::Kind::Alpha);
    a.fill({1, 2, 3});
    a.set_surface_alpha(100);
    Surface b(std::move(a));
    EXPECT_FALSE(a.valid());  // NOLINT: checking the moved-from state
    ASSERT_TRUE(b.valid());
    EXPECT_EQ(b.pixel(4, 4), argb(255, 1, 2, 3));
    EXPECT_EQ(b.surface_alpha(), 100);
    EXPECT_EQ(b.kind(), Surface::Kind::Alpha);
    Surface c(2, 2, Surface::Kind::Opaque);
    c = std::move(b);
    EXPECT_EQ(c.width(), 5);
    EXPECT_EQ(c.dirty(), (Rect{0, 0, 5, 5}));
    c = Surface();
    EXPECT_FALSE(c.valid());
}

TEST(SurfaceBasics, WrapDrawsIntoTheSdlSurface) {
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(raw, nullptr);
    {
        Surface s = Surface::wrap(raw);
        EXPECT_EQ(s.width(), 6);
        EXPECT_EQ(s.kind(), Surface::Kind::Opaque);
        EXPECT_EQ(s.sdl(), raw);
        s.fill({1, 2, 3});
    }
    // The wrapper does not free what SDL owns, and its drawing is SDL's.
    const auto* px = static_cast<const std::uint32_t*>(raw->pixels);
    EXPECT_EQ(px[0] & 0xFFFFFFu, 0x010203u);
    SDL_FreeSurface(raw);
}

TEST(SurfaceBasics, WrapRefusesOtherPixelFormats) {
    for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24}) {
        SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, SDL_BITSPERPIXEL(format), format);
        ASSERT_NE(raw, nullptr);
        EXPECT_THROW(Surface::wrap(raw), std::invalid_argument) << SDL_GetPixelFormatName(format);
        SDL_FreeSurface(raw);
    }
}

// ---- compositing ---------------------------------------------------------------------------

// A source whose pixel (x, y) encodes its own position, for checking where copies land.
Surface numbered(int w, int h, Surface::Kind kind) {
    Surface s(w, h, kind);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = argb(255, 10 + x, 20 + y, 7);
    if (kind == Surface::Kind::Alpha) s.mark_all_dirty();
    return s;
}

TEST(Composite, OpaqueCopyLandsAtTheOffsetAndIsClipped) {
    struct Case {
        int x, y;
    };
    const Case cases[] = {{0, 0}, {3, 2}, {-2, -1}, {5, -3}, {-4, 4}, {100, 0}, {0, -100}};
    const Surface src = numbered(6, 5, Surface::Kind::Opaque);
    for (const Case& c : cases) {
        Surface dst(8, 7, Surface::Kind::Opaque);
        dst.fill({1, 1, 1});
        composite(src, dst, c.x, c.y);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x) {
                const int sx = x - c.x;
                const int sy = y - c.y;
                const bool inside = sx >= 0 && sx < 6 && sy >= 0 && sy < 5;
                const std::uint32_t want = inside ? src.pixel(sx, sy) : argb(255, 1, 1, 1);
                ASSERT_EQ(dst.pixel(x, y), want) << "offset " << c.x << "," << c.y << " at " << x << "," << y;
            }
    }
}

TEST(Composite, OverlayWithSurfaceAlphaBlendsIntoTheMap) {
    Surface overlay(3, 3, Surface::Kind::Alpha);
    overlay.set_surface_alpha(100);
    overlay.row(1)[1] = argb(255, 255, 0, 0);
    overlay.mark_dirty(1, 1, 2, 2);
    Surface map(3, 3, Surface::Kind::Opaque);
    map.fill({0, 0, 255});
    composite(overlay, map, 0, 0);
    EXPECT_EQ(map.pixel(1, 1), argb(255, 100, 0, 155));
    EXPECT_EQ(map.pixel(0, 0), argb(255, 0, 0, 255));
}

TEST(Composite, OnlyTheDirtyBoxOfTheSourceIsRead) {
    Surface overlay(6, 6, Surface::Kind::Alpha);
    overlay.row(0)[0] = argb(255, 255, 255, 255);  // not marked: must not show
    overlay.row(4)[4] = argb(255, 255, 255, 255);
    overlay.mark_dirty(3, 3, 6, 6);
    Surface map(6, 6, Surface::Kind::Opaque);
    composite(overlay, map, 0, 0);
    EXPECT_EQ(map.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(map.pixel(4, 4), 0xFFFFFFFFu);
}

// The overlay blend on random pixels, with an odd width so that every code path of the row loop
// runs: exactly the rounded formula, and within the few levels by which SDL's own blend blit
// truncates (its per-pixel-alpha path divides by 256, its modulated one truncates twice). The
// second pattern has long runs of opaque and of transparent pixels, as an overlay of filled areas.
TEST(Composite, BlendIsExactlyRoundedAndLooksLikeSdlBlendBlit) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int pattern : {0, 1})
    for (int surface_alpha : {255, 160, 100, 1}) {
        const int w = pattern == 0 ? 37 : 75;
        const int h = 11;
        Surface overlay(w, h, Surface::Kind::Alpha);
        Surface ours(w, h, Surface::Kind::Opaque);
        Surface theirs(w, h, Surface::Kind::Opaque);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int run = (x + y) / 11 % 3;
                const int a = pattern == 0 ? ((x % 5 == 0) ? 0 : (x % 7 == 0 ? 255 : byte(rng)))
                                           : (run == 0 ? 255 : run == 1 ? 0 : byte(rng));
                overlay.row(y)[x] = argb(a, byte(rng), byte(rng), byte(rng));
                ours.row(y)[x] = theirs.row(y)[x] = argb(255, byte(rng), byte(rng), byte(rng));
            }
        const Surface before = [&] {
            Surface copy(w, h, Surface::Kind::Opaque);
            composite(ours, copy, 0, 0);
            return copy;
        }();
        overlay.mark_all_dirty();
        overlay.set_surface_alpha(static_cast<std::uint8_t>(surface_alpha));
        composite(overlay, ours, 0, 0);
        ASSERT_EQ(SDL_SetSurfaceAlphaMod(overlay.sdl(), static_cast<Uint8>(surface_alpha)), 0);
        ASSERT_EQ(SDL_SetSurfaceBlendMode(overlay.sdl(), SDL_BLENDMODE_BLEND), 0);
        ASSERT_EQ(SDL_BlitSurface(overlay.sdl(), nullptr, theirs.sdl(), nullptr), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t s = overlay.pixel(x, y);
                const std::uint32_t d = before.pixel(x, y);
                const std::uint32_t got = ours.pixel(x, y);
                const int a = static_cast<int>(std::lround((s >> 24) * surface_alpha / 255.0));
                for (int shift : {0, 8, 16}) {
                    const double v = (channel(s, shift) * a + channel(d, shift) * (255 - a)) / 255.0;
                    ASSERT_EQ(channel(got, shift), static_cast<int>(std::lround(v)))
                        << "surface alpha " << surface_alpha << " at " << x << "," << y;
                }
                ASSERT_EQ(alpha_of(got), 255);
                ASSERT_LE(max_channel_diff(got, theirs.pixel(x, y)), 3)
                    << "surface alpha " << surface_alpha << " at " << x << "," << y << std::hex << " src " << s
                    << " ours " << got << " sdl " << theirs.pixel(x, y);
            }
    }
}

TEST(Composite, ZeroSurfaceAlphaChangesNothing) {
    Surface overlay(4, 4, Surface::Kind::Alpha);
    overlay.fill({255, 255, 255});
    overlay.set_surface_alpha(0);
    Surface map(4, 4, Surface::Kind::Opaque);
    map.fill({5, 6, 7});
    composite(overlay, map, 0, 0);
    EXPECT_EQ(map.pixel(2, 2), argb(255, 5, 6, 7));
}

TEST(Composite, AlphaOntoAlphaPaintsOverAndGrowsTheDirtyBox) {
    Surface src(4, 4, Surface::Kind::Alpha);
    src.row(1)[2] = argb(128, 200, 100, 50);
    src.mark_dirty(2, 1, 3, 2);
    Surface dst(8, 8, Surface::Kind::Alpha);
    composite(src, dst, 3, 3);
    EXPECT_EQ(dst.pixel(5, 4), argb(128, 200, 100, 50));
    EXPECT_EQ(dst.dirty(), (Rect{5, 4, 1, 1}));
}

TEST(Composite, OpaqueOntoAlphaGivesOpaquePixels) {
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(raw, nullptr);
    SDL_FillRect(raw, nullptr, 0x00123456u);  // alpha byte left at 0, as a window may have it
    const Surface window = Surface::wrap(raw);
    Surface dst(3, 3, Surface::Kind::Alpha);
    composite(window, dst, 1, 0);
    EXPECT_EQ(dst.pixel(1, 0), 0xFF123456u);
    EXPECT_EQ(dst.pixel(0, 0), 0u);
    EXPECT_EQ(dst.dirty(), (Rect{1, 0, 2, 3}));
    SDL_FreeSurface(raw);
}

}  // namespace

namespace {

// ---- compositing a band of rows ----------------------------------------------------------

// A surface of seeded pixels: an opaque one any colour, an alpha one with a dirty box inside.
Surface noise(int w, int h, Surface::Kind kind, unsigned seed) {
    Surface s(w, h, kind);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = rng() | (kind == Surface::Kind::Opaque ? 0xFF000000u : 0u);
    if (kind == Surface::Kind::Alpha) {
        s.mark_dirty(3, 2, w - 4, h - 1);
        s.set_surface_alpha(100);
    }
    return s;
}

TEST(CompositeRows, BandsTogetherGiveTheWholeComposite) {
    struct Case {
        Surface::Kind src;
        Surface::Kind dst;
        int x;
        int y;
    };
    const Case cases[] = {{Surface::Kind::Opaque, Surface::Kind::Opaque, 0, 0},
                          {Surface::Kind::Opaque, Surface::Kind::Opaque, -7, 5},
                          {Surface::Kind::Alpha, Surface::Kind::Opaque, 4, -3},
                          {Surface::Kind::Alpha, Surface::Kind::Alpha, -2, 9},
                          {Surface::Kind::Opaque, Surface::Kind::Alpha, 11, 13}};
    for (const Case& c : cases) {
        const Surface src = noise(40, 30, c.src, 1);
        Surface whole = noise(37, 33, c.dst, 2);
        Surface banded = noise(37, 33, c.dst, 2);
        composite(src, whole, c.x, c.y);
        for (int row = -5; row < 40; row += 6) composite(src, banded, c.x, c.y, row, row + 6);
        int wrong = 0;
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 37; ++x) wrong += whole.pixel(x, y) != banded.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << "at " << c.x << ", " << c.y;
        EXPECT_EQ(whole.dirty(), banded.dirty()) << "at " << c.x << ", " << c.y;
    }
    // Rows outside the destination touch nothing.
    const Surface src = noise(10, 10, Surface::Kind::Opaque, 3);
    Surface dst = noise(10, 10, Surface::Kind::Opaque, 4);
    const Surface before = noise(10, 10, Surface::Kind::Opaque, 4);
    composite(src, dst, 0, 0, 10, 20);
    composite(src, dst, 0, 0, -10, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(dst.pixel(x, y), before.pixel(x, y));
}

}  // namespace
