// Loaded into the real program by geoquiz_bench (LD_PRELOAD) to see its frames from outside:
// every SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects is timed and written to the file
// named by GEOQUIZ_PROBE_OUT as "<end, ns of CLOCK_MONOTONIC> <duration, ns> <share of
// sea-coloured samples, per mille> <pixels sent>".
// Not part of the program.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

std::int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The share of 256 samples along the diagonals that have the sea's colour (100, 100, 255): a
// map screen shows some, the menu none.
int sea_per_mille(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s == nullptr || s->format->BytesPerPixel != 4 || s->w < 2 || s->h < 2) return 0;
    int sea = 0;
    for (int i = 0; i < 128; ++i) {
        const int x = (s->w - 1) * i / 127;
        for (int y : {(s->h - 1) * i / 127, (s->h - 1) * (127 - i) / 127}) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(row[x], s->format, &r, &g, &b);
            if (r == 100 && g == 100 && b == 255) ++sea;
        }
    }
    return sea * 1000 / 256;
}

void log_present(std::int64_t t0, std::int64_t t1, int sea, long long pixels) {
    static int fd = [] {
        const char* path = std::getenv("GEOQUIZ_PROBE_OUT");
        return path == nullptr ? -1 : open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }();
    if (fd < 0) return;
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%lld %lld %d %lld\n", static_cast<long long>(t1),
                                static_cast<long long>(t1 - t0), sea, pixels);
    if (n > 0) (void)!write(fd, line, static_cast<std::size_t>(n));
}

long long window_pixels(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    return s == nullptr ? 0 : static_cast<long long>(s->w) * s->h;
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Fn = int (*)(SDL_Window*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    const int sea = sea_per_mille(window);
    const std::int64_t t0 = now_ns();
    const int result = real(window);
    const std::int64_t t1 = now_ns();
    log_present(t0, t1, sea, window_pixels(window));
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
    using Fn = int (*)(SDL_Window*, const SDL_Rect*, int);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    const int sea = sea_per_mille(window);
    const std::int64_t t0 = now_ns();
    const int result = real(window, rects, numrects);
    const std::int64_t t1 = now_ns();
    long long pixels = 0;
    for (int i = 0; i < numrects; ++i) pixels += static_cast<long long>(rects[i].w) * rects[i].h;
    log_present(t0, t1, sea, pixels);
    return result;
}
