// Canvas::fill_polygon fills through a grid of cells instead of AGG's sorted cell list; the
// coverage must stay AGG's to the pixel. Compared here with AGG's own scanline rasteriser.

#include <gtest/gtest.h>

// AGG's add_path leaves its vertex variables unset until the first vertex arrives.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <agg_rasterizer_scanline_aa_nogamma.h>
#include <agg_scanline_p.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/raster/blend.hpp"
#include "platform/surface.hpp"

namespace {

// The even-odd fill as AGG's rasteriser and scanline give it, painted like the canvas paints.
void agg_fill(Surface& s, const std::vector<Point>& ring, Rgb c) {
    agg::rasterizer_scanline_aa_nogamma<agg::rasterizer_sl_clip_dbl> ras;
    agg::scanline_p8 sl;
    ras.filling_rule(agg::fill_even_odd);
    ras.clip_box(0, 0, s.width(), s.height());
    ras.move_to_d(ring[0].x, ring[0].y);
    for (std::size_t i = 1; i < ring.size(); ++i) ras.line_to_d(ring[i].x, ring[i].y);
    ras.close_polygon();
    if (!ras.rewind_scanlines()) return;
    const std::uint32_t colour = raster::pack(255, c.r, c.g, c.b);
    const bool alpha = s.kind() == Surface::Kind::Alpha;
    sl.reset(ras.min_x(), ras.max_x());
    while (ras.sweep_scanline(sl)) {
        const int y = sl.y();
        if (y < 0 || y >= s.height()) continue;
        auto span = sl.begin();
        for (unsigned n = sl.num_spans(); n > 0; --n, ++span) {
            const bool solid = span->len < 0;
            const int len = solid ? -span->len : span->len;
            for (int i = 0; i < len; ++i) {
                const int x = span->x + i;
                if (x < 0 || x >= s.width()) continue;
                const unsigned a = solid ? *span->covers : span->covers[i];
                std::uint32_t& d = s.row(y)[x];
                if (a >= 255)
                    d = colour;
                else if (a != 0)
                    d = alpha ? raster::blend_over(d, colour, a) : raster::blend_keep_alpha(d, colour, a);
            }
        }
    }
}

std::vector<Point> random_ring(std::mt19937& rng, int w, int h) {
    // Mostly on the surface, sometimes far around it, sometimes with vertices on pixel borders.
    const int kind = static_cast<int>(rng() % 4);
    const double spread = kind == 0 ? 1e5 : kind == 1 ? 3.0 * w : 1.2 * w;
    std::uniform_real_distribution<double> x(w / 2.0 - spread, w / 2.0 + spread);
    std::uniform_real_distribution<double> y(h / 2.0 - spread, h / 2.0 + spread);
    std::vector<Point> ring(3 + rng() % 60);
    for (Point& p : ring) {
        p = {x(rng), y(rng)};
        if (kind == 3) p = {std::round(p.x), std::round(p.y * 4.0) / 4.0};
    }
    return ring;
}

::testing::AssertionResult same_pixels(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << a.pixel(x, y)
                                                     << " vs " << b.pixel(x, y);
    return ::testing::AssertionSuccess();
}

TEST(CellFill, RandomRingsGiveAggsPixels) {
    std::mt19937 rng(20241224);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const Surface::Kind kind = trial % 3 == 0 ? Surface::Kind::Alpha : Surface::Kind::Opaque;
        const int w = 40 + static_cast<int>(rng() % 200);
        const int h = 40 + static_cast<int>(rng() % 200);
        Surface expected(w, h, kind);
        Surface actual(w, h, kind);
        if (kind == Surface::Kind::Opaque) {
            expected.fill({10, 20, 30});
            actual.fill({10, 20, 30});
        }
        Canvas canvas(actual);
        // Several rings over one another, so that partial coverage blends.
        for (int k = 0; k < 4; ++k) {
            const std::vector<Point> ring = random_ring(rng, w, h);
            const Rgb colour{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                             static_cast<std::uint8_t>(rng())};
            agg_fill(expected, ring, colour);
            canvas.fill_polygon(ring, colour);
        }
        ASSERT_TRUE(same_pixels(expected, actual));
    }
}

TEST(CellFill, RingsAroundAndAlongTheBordersGiveAggsPixels) {
    const std::vector<std::vector<Point>> rings{
        // Runs of vertices beyond each border, then back on the surface.
        {{-50, 10}, {-80, 40}, {-20, 70}, {30, 60}, {90, 120}, {150, 140}, {170, 90}, {140, -30}, {60, -90}, {20, -10}},
        // Exactly on the borders.
        {{0, 0}, {100, 0}, {100, 80}, {0, 80}},
        // A star: even-odd leaves its middle empty.
        {{50, 5}, {65, 75}, {5, 30}, {95, 30}, {35, 75}},
        // Thinner than a pixel and smaller than one.
        {{10.1, 10.1}, {90.7, 10.3}, {90.7, 10.6}},
        {{40.2, 40.2}, {40.6, 40.3}, {40.4, 40.7}},
    };
    for (const Surface::Kind kind : {Surface::Kind::Opaque, Surface::Kind::Alpha}) {
        for (std::size_t i = 0; i < rings.size(); ++i) {
            SCOPED_TRACE(i);
            Surface expected(100, 80, kind);
            Surface actual(100, 80, kind);
            agg_fill(expected, rings[i], {200, 100, 50});
            Canvas(actual).fill_polygon(rings[i], {200, 100, 50});
            EXPECT_TRUE(same_pixels(expected, actual));
        }
    }
}

TEST(CellFill, TheDirtyBoxHoldsEveryPaintedPixel) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 100; ++trial) {
        Surface s(120, 90, Surface::Kind::Alpha);
        Canvas(s).fill_polygon(random_ring(rng, 120, 90), {1, 2, 3});
        const Rect d = s.dirty();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                if (alpha_of(s.pixel(x, y)) != 0) {
                    ASSERT_TRUE(d.contains(x, y)) << trial << ": " << x << "," << y;
                }
            }
    }
}

}  // namespace
