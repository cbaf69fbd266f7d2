// Drawing primitives on a map-sized surface (1760 x 920): fills, one-pixel lines, discs,
// compositing and copying. Synthetic shapes sized like the map's.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/surface.hpp"

namespace {

constexpr int kW = 1760;
constexpr int kH = 920;

// A wobbly ring around (cx, cy): radius r, n points; the radius follows a slow wave of
// amplitude `wave` and varies by up to `wobble` from point to point (both shares of r).
std::vector<Point> blob(std::mt19937& rng, double cx, double cy, double r, int n, double wobble = 0.1, double wave = 0.1) {
    std::uniform_real_distribution<double> noise(-wobble, wobble);
    std::vector<Point> ring;
    ring.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        const double k = r * (1.0 - wave + wave * std::sin(5 * t) + noise(rng));
        ring.push_back({cx + k * std::cos(t), cy + k * std::sin(t)});
    }
    return ring;
}

struct Shapes {
    std::vector<std::vector<Point>> small;      // many country-sized rings
    std::vector<std::vector<Point>> huge;       // a few rings far larger than the surface
    std::vector<std::vector<Point>> lines;      // rivers: short segments
    std::vector<std::vector<Point>> far_lines;  // long segments mostly off the surface
    std::vector<Point> dots;

    Shapes() {
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> x(0, kW);
        std::uniform_real_distribution<double> y(0, kH);
        std::uniform_real_distribution<double> size(5, 60);
        for (int i = 0; i < 400; ++i) small.push_back(blob(rng, x(rng), y(rng), size(rng), 60));
        for (int i = 0; i < 4; ++i) huge.push_back(blob(rng, kW / 2.0 + 3000 * i, kH / 2.0 - 2000 * i, 8000, 5000, 0.001));
        std::uniform_real_distribution<double> step(-3, 3);
        for (int i = 0; i < 600; ++i) {
            std::vector<Point> line{{x(rng), y(rng)}};
            for (int k = 0; k < 50; ++k) line.push_back({line.back().x + step(rng), line.back().y + step(rng)});
            lines.push_back(std::move(line));
        }
        std::uniform_real_distribution<double> far(-2e5, 2e5);
        for (int i = 0; i < 200; ++i) {
            std::vector<Point> line;
            for (int k = 0; k < 50; ++k) line.push_back({far(rng), far(rng)});
            far_lines.push_back(std::move(line));
        }
        for (int i = 0; i < 3000; ++i) dots.push_back({x(rng), y(rng)});
    }
};

const Shapes& shapes() {
    static const Shapes s;
    return s;
}

std::size_t segments(const std::vector<std::vector<Point>>& lines) {
    std::size_t n = 0;
    for (const auto& l : lines) n += l.size() - 1;
    return n;
}

void BM_Fill(benchmark::State& state) {
    Surface s(kW, kH, Surface::Kind::Opaque);
    for (auto _ : state) {
        s.fill({100, 100, 255});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void BM_FillSmallPolygons(benchmark::State& state) {
    Surface s(kW, kH, Surface::Kind::Opaque);
    Canvas canvas(s);
    for (auto _ : state)
        for (const auto& ring : shapes().small) canvas.fill_polygon(ring, {100, 155, 100});
    state.counters["polygons"] = static_cast<double>(shapes().small.size());
}
BENCHMARK(BM_FillSmallPolygons)->Unit(benchmark::kMillisecond);

void BM_FillHugePolygons(benchmark::State& state) {
    Surface s(kW, kH, Surface::Kind::Opaque);
    Canvas canvas(s);
    for (auto _ : state)
        for (const auto& ring : shapes().huge) canvas.fill_polygon(ring, {100, 155, 100});
    state.counters["polygons"] = static_cast<double>(shapes().huge.size());
}
BENCHMARK(BM_FillHugePolygons)->Unit(benchmark::kMillisecond);

void BM_WuShortSegments(benchmark::State& state) {
    Surface s(kW, kH, Surface::Kind::Opaque);
    Canvas canvas(s);
    for (auto _ : state)
        for (const auto& line : shapes().lines) canvas.aa_polyline(line, false, {60, 60, 200});
    state.counters["segments"] = static_cast<double>(segments(shapes().lines));
    state.counters["ns/segment"] = benchmark::Counter(static_cast<double>(segments(shapes().lines)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_WuShortSegments)->Unit(benchmark::kMillisecond);

void BM_WuOutlinesOfSmallPolygons(benchmark::State& state) {
    Surface s(kW, kH, Surface::Kind::Opaque);
    Canvas canvas(s);
    for (auto _ : state)
        for (const auto& ring : shapes().small) canvas.aa_polyline(ring, false, {0, 0, 0});
    state.counters["segments"] = static_cast<double>(segments(shapes().small));
}
BENCHMARK(BM_WuOutlinesOfSmallPolygons)->Unit(benchmark::kMillisecond);

void BM_WuLongSegmentsMostlyOff(benchmark::State& state) {
    Surface s(kW, kH, Surface::Kind::Opaque);
    Canvas canvas(s);
    for (auto _ : state)
        for (const auto& line : shapes().far_lines) canvas.aa_polyline(line, false, {0, 0, 0});
    state.counters["segments"] = static_cast<double>(segments(shapes().far_lines));
}
BENCHMARK(BM_WuLongSegmentsMostlyOff)->Unit(benchmark::kMillisecond);

void BM_WuHugeOutlines(benchmark::State& state) {
    Surface s(kW, kH, Surface::Kind::Opaque);
    Canvas canvas(s);
    for (auto _ : state)
        for (const auto& ring : shapes().huge) canvas.aa_polyline(ring, true, {0, 0, 0});
    state.counters["segments"] = static_cast<double>(segments(shapes().huge));
}
BENCHMARK(BM_WuHugeOutlines)->Unit(benchmark::kMillisecond);

void BM_Discs(benchmark::State& state) {
    const double radius = static_cast<double>(state.range(0)) / 10.0;
    Surface s(kW, kH, Surface::Kind::Opaque);
    Canvas canvas(s);
    for (auto _ : state)
        for (const Point& p : shapes().dots) canvas.fill_circle(p, radius, {0, 0, 0});
    state.counters["discs"] = static_cast<double>(shapes().dots.size());
}
BENCHMARK(BM_Discs)->Arg(10)->Arg(15)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ThickHighlightMostlyOff(benchmark::State& state) {
    // A highlighted country at high zoom: 20k points, its coast crossing the surface and the
    // rest of it far off, as a filled polygon with a 10 px outline.
    Surface s(kW, kH, Surface::Kind::Alpha);
    Canvas canvas(s);
    std::mt19937 rng(7);
    const std::vector<Point> ring = blob(rng, kW / 2.0, kH / 2.0 + 30000, 30000, 20000, 0.00002, 0.0);
    for (auto _ : state) {
        s.clear();
        canvas.fill_polygon(ring, {0, 200, 0});
        canvas.polygon_outline(ring, 10, {0, 200, 0});
    }
}
BENCHMARK(BM_ThickHighlightMostlyOff)->Unit(benchmark::kMillisecond);

void BM_CompositeOverlay(benchmark::State& state) {
    // Surface alpha 100; range(0) = 1: the whole overlay is dirty (mostly transparent, one large
    // translucent area), 0: a small dirty box.
    Surface overlay(kW, kH, Surface::Kind::Alpha);
    overlay.set_surface_alpha(100);
    Canvas canvas(overlay);
    std::mt19937 rng(3);
    if (state.range(0) == 1) {
        canvas.fill_polygon(blob(rng, kW / 2.0, kH / 2.0, 300, 200), {100, 100, 100});
        overlay.mark_all_dirty();
    } else {
        canvas.fill_circle({400, 300}, 10, {0, 255, 0});
    }
    Surface map(kW, kH, Surface::Kind::Opaque);
    map.fill({100, 100, 255});
    for (auto _ : state) {
        composite(overlay, map, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CompositeOverlay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CompositeOverlayFull(benchmark::State& state) {
    // Worst case: every overlay pixel translucent.
    Surface overlay(kW, kH, Surface::Kind::Alpha);
    overlay.fill({100, 100, 100});
    overlay.set_surface_alpha(100);
    Surface map(kW, kH, Surface::Kind::Opaque);
    map.fill({100, 100, 255});
    for (auto _ : state) {
        composite(overlay, map, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CompositeOverlayFull)->Unit(benchmark::kMillisecond);

void BM_SdlBlendBlitForComparison(benchmark::State& state) {
    Surface overlay(kW, kH, Surface::Kind::Alpha);
    overlay.fill({100, 100, 100});
    SDL_SetSurfaceAlphaMod(overlay.sdl(), 100);
    SDL_SetSurfaceBlendMode(overlay.sdl(), SDL_BLENDMODE_BLEND);
    Surface map(kW, kH, Surface::Kind::Opaque);
    for (auto _ : state) {
        SDL_BlitSurface(overlay.sdl(), nullptr, map.sdl(), nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SdlBlendBlitForComparison)->Unit(benchmark::kMillisecond);

void BM_OpaqueCopy(benchmark::State& state) {
    Surface map(kW, kH, Surface::Kind::Opaque);
    Surface window(kW, kH, Surface::Kind::Opaque);
    for (auto _ : state) {
        composite(map, window, 0, 30);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OpaqueCopy)->Unit(benchmark::kMillisecond);

void BM_MapLikeFrame(benchmark::State& state) {
    // Fill, land with outlines, rivers, dots, the overlay cleared and composited, the copy.
    Surface map(kW, kH, Surface::Kind::Opaque);
    Surface overlay(kW, kH, Surface::Kind::Alpha);
    overlay.set_surface_alpha(100);
    Surface window(kW, kH, Surface::Kind::Opaque);
    Canvas c(map);
    Canvas o(overlay);
    for (auto _ : state) {
        map.fill({100, 100, 255});
        overlay.clear();
        for (const auto& ring : shapes().small) {
            c.fill_polygon(ring, {100, 155, 100});
            c.aa_polyline(ring, false, {0, 0, 0});
        }
        for (const auto& line : shapes().lines) c.aa_polyline(line, false, {60, 60, 200});
        for (const Point& p : shapes().dots) c.fill_circle(p, 1.5, {0, 0, 0});
        o.fill_circle({500, 400}, 10, {0, 255, 0});
        composite(overlay, map, 0, 0);
        composite(map, window, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MapLikeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
