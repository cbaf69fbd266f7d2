// geoquiz_bench [--maps DIR] [--frames N] [--smoke]
//
// What users feel, measured on a maps directory: loading the three levels at start-up, one frame
// of the quiz screen (click mode) and of the term editor at every reachable scale and several
// views against the floor and the pixel-once limit on the frame's threads (beside the plain
// memory bandwidth), the hit collection of one test-mode click, saving a term, the same base map
// drawn with cairo for reference (on one thread and banded on the frame's threads), and the real
// program in its own window on a private Xvfb (launch to the first menu frame, present, idle
// processor, resident memory; as it chooses and with GL forced; screens left alone, wheel to
// frame, panning, memory at 3840 x 2160).
// Prints tables and then one line `name value unit` per figure. Nothing is written into the maps
// directory: saving works on a copy in a temporary directory.

#include <SDL.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "screens/quiz_screen.hpp"
#include "screens/set_editor_layout.hpp"
#include "platform/ui_scale.hpp"
#include "screens/screen_env.hpp"
#include "screens/term_editor_screen.hpp"
#include "screens/exam_mode.hpp"
#include "mapdata/json_io.hpp"
#include "mapdata/map_data.hpp"
#include "mapdata/term_lists.hpp"
#include "mapdata/warnings.hpp"
#include "mapview/map_drawing.hpp"
#include "mapview/visible_features.hpp"
#include "platform/band_pool.hpp"
#include "platform/input.hpp"
#include "platform/sdl_platform.hpp"
#include "platform/text.hpp"
#include "platform/window_surface.hpp"

#if GEOQUIZ_BENCH_CAIRO
#include "cairo_reference.hpp"
#endif
#ifdef GEOQUIZ_BENCH_XTEST
#include "x_wheel.hpp"
#endif

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindowWidth = 1760;
constexpr int kWindowHeight = 920;
constexpr int kEditorBar = 70;                 // the term editor's map starts 70 px down
constexpr std::array<int, 2> kTestOffset{-400, 100};  // where test mode places the map surface
constexpr double kQuizHighScale = 120.0;
constexpr double kEditorHighScale = 60.0;
constexpr const char* kStarterSet = "Státy Evropy.json";

// Goals on this machine class (no GPU).
constexpr double kGoalMedianRatio = 5.0;
constexpr double kGoalP99Ratio = 10.0;
constexpr double kGoalP99Ms = 16.7;
constexpr double kGoalLoadSeconds = 0.25;
constexpr double kGoalCairoRatio = 10.0;  // on the same threads
constexpr double kGoalPresentMs = 0.6;
constexpr double kGoalIdleCpuPercent = 10.0;
constexpr double kGoalLaunchMs = 120.0;
constexpr double kGoalQuizRssMB = 120.0;
constexpr double kGoalLoadMBps = 200.0;
constexpr double kGoalSaveLineSeconds = 0.5;
constexpr double kGoalPeakMB = 400.0;

struct Options {
    fs::path maps = "maps";
    int frames = 200;
    bool smoke = false;
    bool load_only = false;  // the child that measures peak memory
    bool present_only = false;  // the child that times SdlWindow::present on the X server of DISPLAY
    bool program_only = false;  // --program: only the real program and the present
    // With --view PLACE:SCALE only the floor and the two screens' frames at that one view (for profiling).
    std::string view_place;
    std::string view_scale;
    fs::path dump;  // with --dump DIR the window after each view's frames goes to DIR as a BMP
};

// A view centred on a map point (degrees: the map's units).
struct Place {
    const char* name;
    double x;
    double y;
};

constexpr std::array<Place, 5> kPlaces{{
    {"world", 0.0, 0.0},
    {"europe", 15.0, 50.0},
    {"pacific", 180.0, -17.0},  // Fiji, across the date line
    {"indonesia", 115.0, -4.0},
    {"norway", 9.0, 63.0},
}};
constexpr std::array<std::size_t, 2> kSmokePlaces{1, 2};  // europe, pacific

constexpr std::array<const char*, 3> kLevelNames{"low", "medium", "high"};

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Stats {
    double median = 0.0;
    double p99 = 0.0;
};

Stats stats_of(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    Stats s;
    s.median = n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    // Nearest rank.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    s.p99 = v[std::clamp<std::size_t>(rank, 1, n) - 1];
    return s;
}

// The figures, in the order they were measured, for the machine-readable block.
class Figures {
public:
    void add(std::string name, double value, std::string unit) {
        figures_.push_back({std::move(name), value, std::move(unit)});
    }
    void print() const {
        std::printf("\nFigures (name value unit):\n");
        for (const Figure& f : figures_) std::printf("%s %.6g %s\n", f.name.c_str(), f.value, f.unit.c_str());
    }

private:
    struct Figure {
        std::string name;
        double value;
        std::string unit;
    };
    std::vector<Figure> figures_;
};

// The reachable scales: 7 and the steps of 1.4 from it, as the wheel takes them.
std::vector<double> reachable_scales() {
    std::vector<double> below;
    for (double s = 7.0; s / Viewport::SCALE_STEP >= Viewport::MIN_SCALE;) below.push_back(s /= Viewport::SCALE_STEP);
    std::vector<double> scales(below.rbegin(), below.rend());
    for (double s = 7.0; s <= Viewport::MAX_SCALE; s *= Viewport::SCALE_STEP) scales.push_back(s);
    return scales;
}

std::string scale_label(double scale) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", scale);
    return buf;
}

// Puts `place` in the middle of the visible part of the map surface at `scale`, then clamps.
void set_view(Viewport& view, double scale, const Place& place) {
    const double w = view.window_width();
    const double h = view.window_height();
    // The part of the map surface that the window shows.
    const double left = std::max(0, -view.screen_offset[0]);
    const double right = std::min(w, w - view.screen_offset[0]);
    const double bottom = std::min(h, h - view.screen_offset[1]);
    const double cx = (left + right) / 2.0;
    const double cy = bottom / 2.0;
    view.scale = scale;
    view.position = {cx - place.x * scale, cy + place.y * scale};
    view.clamp_position();
    view.choose_level();
}

// The middle of the visible part of the map surface, in window pixels.
CursorPos view_centre_on_window(const Viewport& view) {
    const int w = view.screen.width();
    const int h = view.screen.height();
    const int left = std::max(0, view.screen_offset[0]);
    const int top = std::max(0, view.screen_offset[1]);
    return {(left + std::min(w, w + view.screen_offset[0])) / 2, (top + h) / 2};
}

std::uintmax_t map_json_bytes(const fs::path& maps) {
    std::uintmax_t total = 0;
    for (std::string_view level : kLevelsHighFirst)
        for (Kind kind : kAllKinds) total += fs::file_size(map_file_path(maps, level, kind));
    return total;
}

// Loads the three levels as main does: High, Medium, Low, all five files each.
void load_levels(const fs::path& maps, MapData& high, MapData& medium, MapData& low) {
    load_data(kHighLevel, ChangeFlags::all(), high, maps);
    load_data(kMediumLevel, ChangeFlags::all(), medium, maps);
    load_data(kLowLevel, ChangeFlags::all(), low, maps);
}

long read_status_kb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return -1;
}

// The child: loads the three levels and reports its peak resident memory.
int run_load_only(const Options& o) {
    MapData high;
    MapData medium;
    MapData low;
    load_levels(o.maps, high, medium, low);
    std::printf("vmhwm_kb %ld\n", read_status_kb("VmHWM"));
    return 0;
}

// The child on an X server: the program's own window (its present path as the program chooses
// it) and SdlWindow::present timed as a whole, change finding included, for frames that are the
// same as the last one, that differ in a box of 200 x 100 pixels (a button or a highlight), and
// that differ everywhere (the map moved); each once as the program presents (what changed) and
// once with every frame whole (GEOQUIZ_PRESENT=whole, as before). Prints "present.<mode>.<frame>
// <median ms> <p99 ms>" lines.
int run_present_only(int frames) {
    const SdlSession session;
    for (const char* mode : {"changes", "whole"}) {
        if (std::strcmp(mode, "whole") == 0)
            setenv("GEOQUIZ_PRESENT", "whole", 1);
        else
            unsetenv("GEOQUIZ_PRESENT");
        SdlWindow window("geoquiz_bench present", kWindowWidth, kWindowHeight);
        SDL_ShowWindow(window.sdl());
        for (const char* frame : {"same", "box", "all"}) {
            std::vector<double> t;
            for (int i = -10; i < frames; ++i) {
                SDL_PumpEvents();
                Surface& s = window.surface();
                const auto shade = static_cast<std::uint8_t>(i & 1 ? 90 : 160);
                if (std::strcmp(frame, "all") == 0) {
                    s.fill(Rgb{shade, 100, 200});
                } else if (std::strcmp(frame, "box") == 0) {
                    if (i == -10) s.fill(Rgb{100, 100, 255});
                    for (int y = 400; y < 500; ++y)
                        for (int x = 800; x < 1000; ++x) s.row(y)[x] = 0xFF000000u | shade;
                } else if (i == -10) {
                    s.fill(Rgb{100, 100, 255});
                }
                const auto t0 = Clock::now();
                window.present();
                if (i >= 0) t.push_back(ms_between(t0, Clock::now()));
            }
            const Stats st = stats_of(t);
            std::printf("present.%s.%s %.4f %.4f\n", mode, frame, st.median, st.p99);
        }
    }
    return 0;
}

// Runs this benchmark again as a child with `args` (after `prepare`, in the child) and returns what
// it printed; `ok` tells whether it exited with 0.
template <class Prepare>
std::string run_child(const std::vector<std::string>& args, bool& ok, Prepare&& prepare) {
    int fds[2];
    if (pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        prepare();
        std::vector<char*> argv{const_cast<char*>("geoquiz_bench")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

// Peak memory (kB) of a fresh process of this program that only loads the three levels.
long child_peak_memory_kb(const Options& o) {
    bool ok = false;
    const std::string out = run_child({"--load-only", "--maps", o.maps.string()}, ok, [] {});
    long kb = -1;
    if (!ok || std::sscanf(out.c_str(), "vmhwm_kb %ld", &kb) != 1)
        throw std::runtime_error("the loading child process failed");
    return kb;
}

std::string cpu_model() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) != 0) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) break;
        const std::size_t start = line.find_first_not_of(' ', colon + 1);
        return start == std::string::npos ? "unknown" : line.substr(start);
    }
    return "unknown";
}

// The set the quiz runs on: the European countries when the maps have them, else the first set
// listed, else the first land areas of the High level.
TermLists starter_items(const fs::path& maps, const MapData& high) {
    std::vector<std::string> warnings;
    std::vector<SetFile> sets = list_learning_sets(maps, warnings);
    for (SetFile& s : sets)
        if (s.file_name == kStarterSet) return std::move(s.set.items);
    if (!sets.empty()) return std::move(sets.front().set.items);
    TermLists items = TermLists::empty_set_lists();
    for (const KindMap::Entry& e : high[Kind::Polygons]) {
        items.list(Kind::Polygons).push_back(e.name);
        if (items.total() >= 20) break;
    }
    return items;
}

// A temporary directory, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "geoquiz-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// ---------------------------------------------------------------------------------------------

// A view's frames in runs: over all frames, the pixel-once limit taken beside them, and each
// run's median and p99 over the pixel-once limit taken just before it.
struct ViewTiming {
    Stats stats;
    double once = 0.0;
    std::vector<double> once_ratios;
    std::vector<double> once_p99_ratios;
};

// Least, median and most of a few runs' figures.
struct Spread {
    double median = 0.0;
    double least = 0.0;
    double most = 0.0;
};

Spread spread_of(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {stats_of(v).median, v.front(), v.back()};
}

struct ViewResult {
    std::size_t place;
    double scale;
    int level;
    ViewTiming timing;
    Stats stats;  // timing.stats
    [[nodiscard]] Spread once_ratio() const { return spread_of(timing.once_ratios); }
    // The p99 of all the frames over the pixel-once limit of all the runs, between the least and
    // the most of the runs' own.
    [[nodiscard]] Spread once_p99_ratio() const {
        Spread s = spread_of(timing.once_p99_ratios);
        s.median = stats.p99 / timing.once;
        return s;
    }
};

struct ScreenResults {
    const char* key;    // in the figure names
    const char* title;  // in the table
    double high_scale;
    std::vector<ViewResult> views;
};

class Bench {
public:
    explicit Bench(const Options& o) : o_(o), scales_(reachable_scales()) {
        if (o.smoke) {
            places_.assign(kSmokePlaces.begin(), kSmokePlaces.end());
        } else {
            for (std::size_t i = 0; i < kPlaces.size(); ++i) places_.push_back(i);
        }
        if (one_view()) {
            std::erase_if(places_, [&](std::size_t p) { return o.view_place != kPlaces[p].name; });
            std::erase_if(scales_, [&](double s) { return o.view_scale != scale_label(s); });
            if (places_.empty() || scales_.empty())
                throw std::invalid_argument("--view: no such view (places: world, europe, pacific, indonesia, "
                                            "norway; scales as printed, e.g. 13.72)");
        }
    }

    int run() {
        if (!fs::is_directory(o_.maps)) {
            std::fprintf(stderr, "geoquiz_bench: no maps directory %s (run scripts/make_maps.sh first)\n",
                         o_.maps.c_str());
            return 1;
        }
        print_header();
        if (o_.program_only) {
            measure_program();
            figures_.print();
            return 0;
        }
        if (one_view()) {
            load_levels(o_.maps, high_, medium_, low_);
        } else {
            measure_startup();
        }
        floor_burst();
        ScreenResults quiz = measure_quiz_frames(false);
        floor_burst();
        ScreenResults quiz_moving = measure_quiz_frames(true);
        floor_burst();
        ScreenResults editor = measure_editor_frames(false);
        floor_burst();
        ScreenResults editor_moving = measure_editor_frames(true);
        floor_burst();
        measure_bandwidth();
        print_floor();
        measure_loop_clear();
        print_frames(quiz);
        print_frames(quiz_moving);
        print_frames(editor);
        print_frames(editor_moving);
        print_worst(quiz);
        print_worst(quiz_moving, false);
        print_worst(editor);
        print_worst(editor_moving, false);
        if (one_view()) return 0;
        measure_test_mode();
        measure_saving();
        measure_cairo();
        measure_program();
        print_goals();
        figures_.print();
        return 0;
    }

private:
    [[nodiscard]] bool one_view() const { return !o_.view_place.empty(); }
    [[nodiscard]] int warmup() const { return o_.smoke ? 1 : 3; }
    [[nodiscard]] int repeats() const { return o_.smoke ? 1 : 3; }

    void print_header() const {
        std::printf("geoquiz benchmark: maps %s, window %d x %d, %d frames per view%s\n", o_.maps.c_str(),
                    kWindowWidth, kWindowHeight, o_.frames, o_.smoke ? " (smoke run)" : "");
        std::printf("CPU: %s; the base map is drawn on %d threads (GEOQUIZ_DRAW_THREADS), %d bands\n",
                    cpu_model().c_str(), BandPool::shared().threads(),
                    base_map_bands(kWindowHeight, BandPool::shared().threads()));
    }

    void measure_startup() {
        std::vector<double> times;
        for (int i = 0; i < repeats(); ++i) {
            // The last load stays for the rest of the run.
            high_ = MapData();
            medium_ = MapData();
            low_ = MapData();
            const auto t0 = Clock::now();
            load_levels(o_.maps, high_, medium_, low_);
            times.push_back(ms_between(t0, Clock::now()) / 1000.0);
        }
        load_s_ = stats_of(times).median;
        json_bytes_ = map_json_bytes(o_.maps);
        // After the loads here, so that a broken file is reported by them.
        peak_kb_ = child_peak_memory_kb(o_);
        const double mb = static_cast<double>(json_bytes_) / 1e6;
        peak_mb_ = static_cast<double>(peak_kb_) * 1024.0 / 1e6;
        std::printf("\nStart-up (the three levels with load_data, median of %d; MB = 10^6 bytes)\n", repeats());
        std::printf("  map JSON          %10.1f MB\n", mb);
        std::printf("  load time         %10.3f s\n", load_s_);
        std::printf("  throughput        %10.1f MB/s\n", mb / load_s_);
        std::printf("  peak memory       %10.1f MB   (VmHWM of a process that only loads)\n", peak_mb_);
        figures_.add("load.size", mb, "MB");
        figures_.add("load.time", load_s_, "s");
        figures_.add("load.throughput", mb / load_s_, "MB/s");
        figures_.add("load.peak_memory", peak_mb_, "MB");
        load_mbps_ = mb / load_s_;
    }

    // Rows [0, height) in the bands and on the threads of the frame's base map.
    template <class Rows>
    static void in_frame_bands(int height, Rows&& rows) {
        BandPool& pool = BandPool::shared();
        const int bands = base_map_bands(height, pool.threads());
        if (bands == 1) {
            rows(0, height);
            return;
        }
        pool.run(bands, [&](int i) {
            rows(static_cast<int>(static_cast<long long>(height) * i / bands),
                 static_cast<int>(static_cast<long long>(height) * (i + 1) / bands));
        });
    }

    // The floor: every pixel of the frame (the window) written once, one pass of stores in the
    // frame's bands on its threads. Nothing drawn can cost less.
    void floor_pass() {
        Surface& w = window_.surface();
        const std::uint32_t value = 0xFF000000u | (++floor_shade_ & 0xFF);
        in_frame_bands(w.height(), [&](int row0, int row1) {
            for (int y = row0; y < row1; ++y) std::fill_n(w.row(y), w.width(), value);
        });
    }

    // The pixel-once limit: the final picture (a frame of the window kept aside) copied once into
    // the window, in the frame's bands on its threads: a drawing that found every final pixel at
    // once and wrote it once.
    void pixel_once_pass() {
        Surface& w = window_.surface();
        if (final_picture_.width() != w.width() || final_picture_.height() != w.height()) {
            final_picture_ = Surface(w.width(), w.height(), Surface::Kind::Opaque);
            for (int y = 0; y < w.height(); ++y)
                for (int x = 0; x < w.width(); ++x)
                    final_picture_.row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>((x * 7 + y * 13) & 0xFFFFFF);
        }
        const auto bytes = static_cast<std::size_t>(w.width()) * sizeof(std::uint32_t);
        in_frame_bands(w.height(), [&](int row0, int row1) {
            for (int y = row0; y < row1; ++y) std::memcpy(w.row(y), final_picture_.row(y), bytes);
        });
    }

    // `n` timed runs of `fn` (ms) after `warm` untimed ones.
    template <class Fn>
    static std::vector<double> timed_runs(int warm, int n, Fn&& fn) {
        std::vector<double> t;
        for (int i = -warm; i < n; ++i) {
            const auto t0 = Clock::now();
            fn();
            const auto t1 = Clock::now();
            if (i >= 0) t.push_back(ms_between(t0, t1));
        }
        return t;
    }
    // `n` timed runs of `fn` after the warm-up.
    template <class Fn>
    std::vector<double> samples(int n, Fn&& fn) {
        return timed_runs(warmup(), n, fn);
    }

    // The empty frame (the floor before): fill the map surface, clear and composite the empty
    // overlay, place the map surface, on one thread; then the floor and the pixel-once limit.
    // Taken in bursts before, between and after the screens' frames, so that they see the same
    // machine as the frames do; the medians are over all bursts.
    void floor_burst() {
        if (!floor_view_) floor_view_ = std::make_unique<Viewport>(window_, high_, medium_, low_, kQuizHighScale);
        Viewport& view = *floor_view_;
        const int n = std::max(o_.frames, 10);
        const std::vector<double> empty = samples(n, [&] {
            view.draw_surface.fill(kSeaColour);
            view.highlight_surface.clear();
            composite_overlay(view);
            place_map_surface(view);
        });
        empty_samples_.insert(empty_samples_.end(), empty.begin(), empty.end());
        empty_ = stats_of(empty_samples_);
        empty_bursts_.push_back(stats_of(empty).median);
        const std::vector<double> fl = samples(n, [&] { floor_pass(); });
        floor_samples_.insert(floor_samples_.end(), fl.begin(), fl.end());
        floor_ = stats_of(floor_samples_);
        floor_bursts_.push_back(stats_of(fl).median);
        const std::vector<double> once = samples(n, [&] { pixel_once_pass(); });
        once_samples_.insert(once_samples_.end(), once.begin(), once.end());
        once_ = stats_of(once_samples_);
        once_bursts_.push_back(stats_of(once).median);
    }

    // GB/s (10^9 bytes) of `passes` passes of `pass` over `bytes`, median of the passes.
    template <class Pass>
    double gbps(std::size_t bytes, int passes, Pass&& pass) {
        return static_cast<double>(bytes) / (stats_of(timed_runs(1, passes, pass)).median * 1e6);
    }

    // The plain memory bandwidth, far beyond the caches: stores (memset) on one thread and on the
    // frame's threads, and a copy (memcpy, bytes written) on the frame's threads.
    void measure_bandwidth() {
        const std::size_t bytes = (o_.smoke ? 64u : 256u) << 20;
        const int passes = o_.smoke ? 2 : 5;
        std::vector<unsigned char> a(bytes, 1);
        std::vector<unsigned char> b(bytes, 2);
        BandPool& pool = BandPool::shared();
        const int threads = pool.threads();
        const auto split = [&](auto&& part) {
            pool.run(threads, [&](int i) {
                const std::size_t from = bytes * static_cast<std::size_t>(i) / static_cast<std::size_t>(threads);
                const std::size_t to = bytes * static_cast<std::size_t>(i + 1) / static_cast<std::size_t>(threads);
                part(from, to - from);
            });
        };
        int v = 0;
        bandwidth_write_1_ = gbps(bytes, passes, [&] { std::memset(a.data(), ++v, bytes); });
        bandwidth_write_n_ =
            gbps(bytes, passes, [&] { ++v, split([&](std::size_t at, std::size_t n) { std::memset(a.data() + at, v, n); }); });
        bandwidth_copy_n_ = gbps(bytes, passes, [&] {
            split([&](std::size_t at, std::size_t n) { std::memcpy(b.data() + at, a.data() + at, n); });
        });
    }

    void print_floor() {
        const Surface& w = window_.surface();
        const double mb = static_cast<double>(w.width()) * w.height() * 4.0 / 1e6;
        const int threads = BandPool::shared().threads();
        const auto bursts = [](const std::vector<double>& v) {
            for (double b : v) std::printf(" %.3f", b);
        };
        std::printf("\nThe floor and the pixel-once limit (the window's %d x %d pixels, %.1f MB, in the frame's %d bands on\n"
                    "its %d threads; %zu frames each in %zu bursts; median, p99, burst medians)\n",
                    w.width(), w.height(), mb, base_map_bands(w.height(), threads), threads, floor_samples_.size(),
                    floor_bursts_.size());
        std::printf("  floor: every pixel written once (stores)     %6.3f ms, p99 %6.3f ms (", floor_.median, floor_.p99);
        bursts(floor_bursts_);
        std::printf(")  %.1f GB/s\n", mb / 1e3 / (floor_.median / 1e3));
        std::printf("  pixel-once limit: the final picture copied   %6.3f ms, p99 %6.3f ms (", once_.median, once_.p99);
        bursts(once_bursts_);
        std::printf(")\n");
        std::printf("  empty frame (the floor before: sea fill, overlay, placed; one thread) %6.3f ms, p99 %6.3f ms (",
                    empty_.median, empty_.p99);
        bursts(empty_bursts_);
        std::printf(")\n");
        std::printf("  plain memory bandwidth (%d MB, far beyond the caches): stores %.1f GB/s on one thread, %.1f GB/s\n"
                    "  on %d; a copy on %d: %.1f GB/s written (the floor at the stores' rate: %.3f ms)\n",
                    o_.smoke ? 64 : 256, bandwidth_write_1_, bandwidth_write_n_, threads, threads, bandwidth_copy_n_,
                    mb / bandwidth_write_n_);
        figures_.add("floor.median", floor_.median, "ms");
        figures_.add("floor.p99", floor_.p99, "ms");
        figures_.add("floor.bandwidth", mb / floor_.median, "GB/s");
        figures_.add("pixel_once.median", once_.median, "ms");
        figures_.add("pixel_once.p99", once_.p99, "ms");
        figures_.add("empty_frame.median", empty_.median, "ms");
        figures_.add("empty_frame.p99", empty_.p99, "ms");
        figures_.add("bandwidth.stores_1", bandwidth_write_1_, "GB/s");
        figures_.add("bandwidth.stores", bandwidth_write_n_, "GB/s");
        figures_.add("bandwidth.copy", bandwidth_copy_n_, "GB/s");
        figures_.add("threads", threads, "threads");
    }

    // Runs of a view's frames, each after a few frames of the pixel-once limit taken just before
    // it, so that each run's ratio sees the machine its frames saw.
    [[nodiscard]] int runs_per_view() const { return o_.smoke ? 1 : 5; }

    template <class FrameFn, class PrepareFn>
    ViewTiming time_frames(FrameFn&& frame, PrepareFn&& prepare) {
        ViewTiming r;
        std::vector<double> all;
        std::vector<double> once_all;
        const int runs = std::min(runs_per_view(), o_.frames);
        for (int run = 0; run < runs; ++run) {
            const int n = o_.frames * (run + 1) / runs - o_.frames * run / runs;
            const std::vector<double> once = samples(o_.smoke ? 3 : 20, [&] { pixel_once_pass(); });
            std::vector<double> t;
            for (int i = -warmup(); i < n; ++i) {
                prepare();
                const auto t0 = Clock::now();
                frame();
                const auto t1 = Clock::now();
                if (i >= 0) t.push_back(ms_between(t0, t1));
            }
            const double once_median = stats_of(once).median;
            r.once_ratios.push_back(stats_of(t).median / once_median);
            r.once_p99_ratios.push_back(stats_of(t).p99 / once_median);
            all.insert(all.end(), t.begin(), t.end());
            once_all.insert(once_all.end(), once.begin(), once.end());
        }
        r.stats = stats_of(all);
        r.once = stats_of(once_all).median;
        return r;
    }

    void add_view_figures(const ScreenResults& r, const ViewResult& v) {
        const std::string base =
            std::string("frame.") + r.key + "." + kPlaces[v.place].name + "." + scale_label(v.scale) + ".";
        figures_.add(base + "median", v.stats.median, "ms");
        figures_.add(base + "p99", v.stats.p99, "ms");
        figures_.add(base + "ratio", v.stats.median / floor_.median, "x");
        const Spread once = v.once_ratio();
        figures_.add(base + "pixel_once_ratio", once.median, "x");
        figures_.add(base + "pixel_once_ratio_least", once.least, "x");
        figures_.add(base + "pixel_once_ratio_most", once.most, "x");
        figures_.add(base + "p99_pixel_once_ratio", v.once_p99_ratio().median, "x");
    }

    // What the frame loop does before a screen's update: the text cache's turn, the window
    // cleared to white. Not part of the screen's frame; measure_loop_clear() times it.
    void loop_frame_start() {
        text_.begin_frame();
        window_.surface().fill(kWhite);
    }

    void measure_loop_clear() {
        const Stats s = stats_of(samples(std::max(o_.frames * 3, 10), [&] { loop_frame_start(); }));
        std::printf("  (the frame loop clears the window to white before each screen's update: median %.3f ms, not\n"
                    "   counted in the screens' frames)\n", s.median);
        figures_.add("loop_clear.median", s.median, "ms");
    }

    // One frame of the quiz screen: its update (the loop's clear before it is not timed).
    // `moving`: the view a pixel to the right in every other frame, so that no frame finds the
    // base of the frame before (the base map drawn in full, as while the view pans).
    ScreenResults measure_quiz_frames(bool moving) {
        ScreenResults r{moving ? "quiz_moving" : "quiz",
                        moving ? "Quiz screen, click mode, the view moved by a pixel in every frame"
                               : "Quiz screen, click mode",
                        kQuizHighScale,
                        {}};
        ManualInput input;
        FrameInput edges(input);
        ScreenEnv env{window_, edges, text_, o_.maps};
        Rng rng(20240607);
        QuizScreen quiz(env, high_, medium_, low_, starter_items(o_.maps, high_), rng);
        for (double scale : scales_) {
            for (std::size_t p : places_) {
                set_view(quiz.shared().pane.view, scale, kPlaces[p]);
                input.cursor_pos = view_centre_on_window(quiz.shared().pane.view);
                int frame = 0;
                const ViewTiming s = time_frames([&] { (void)quiz.update(ScreenFrame{}); }, [&] {
                    set_view(quiz.shared().pane.view, scale, kPlaces[p]);
                    if (moving && (frame++ % 2 == 1)) quiz.shared().pane.view.position[0] += 1.0;
                    edges.begin_frame();
                    loop_frame_start();
                });
                r.views.push_back({p, scale, Viewport::level_for(scale, r.high_scale), s, s.stats});
                dump_window(r, r.views.back());
            }
        }
        return r;
    }

    // The term editor with a drawing of four vertices in progress, the preview running to the cursor.
    // `moving`: the view a pixel to the right in every other frame, so that no frame finds the
    // base of the frame before (the view stays in the table without it, as while the cursor moves).
    ScreenResults measure_editor_frames(bool moving) {
        ScreenResults r{moving ? "editor_moving" : "editor",
                        moving ? "Term editor, the view moved by a pixel in every frame" : "Term editor",
                        kEditorHighScale,
                        {}};
        ManualInput input;
        FrameInput edges(input);
        ScreenEnv env{window_, edges, text_, o_.maps};
        TermEditorScreen editor(env, high_, medium_, low_);
        for (double scale : scales_) {
            for (std::size_t p : places_) {
                set_view(editor.pane.view, scale, kPlaces[p]);
                const CursorPos c = view_centre_on_window(editor.pane.view);
                input.cursor_pos = c;
                const Point m{static_cast<double>(c.x - editor.pane.view.screen_offset[0]),
                              static_cast<double>(c.y - editor.pane.view.screen_offset[1])};
                editor.new_term.closed = false;
                editor.new_term.vertices = {editor.pane.view.unscale_point({m.x - 200, m.y - 120}),
                                            editor.pane.view.unscale_point({m.x + 150, m.y - 150}),
                                            editor.pane.view.unscale_point({m.x + 220, m.y + 60}),
                                            editor.pane.view.unscale_point({m.x - 40, m.y + 130})};
                int frame = 0;
                const ViewTiming s = time_frames([&] { (void)editor.update(ScreenFrame{}); }, [&] {
                    set_view(editor.pane.view, scale, kPlaces[p]);
                    if (moving && (frame++ % 2 == 1)) editor.pane.view.position[0] += 1.0;
                    edges.begin_frame();
                    loop_frame_start();
                });
                r.views.push_back({p, scale, Viewport::level_for(scale, r.high_scale), s, s.stats});
                dump_window(r, r.views.back());
            }
        }
        return r;
    }

    void dump_window(const ScreenResults& r, const ViewResult& v) {
        if (o_.dump.empty()) return;
        fs::create_directories(o_.dump);
        const fs::path file =
            o_.dump / (std::string(r.key) + "_" + kPlaces[v.place].name + "_" + scale_label(v.scale) + ".bmp");
        if (SDL_SaveBMP(window_.surface().sdl(), file.c_str()) != 0)
            throw std::runtime_error("cannot write " + file.string() + ": " + SDL_GetError());
    }

    void print_frames(const ScreenResults& r) {
        for (const ViewResult& v : r.views) add_view_figures(r, v);
        std::printf("\n%s: ms per frame, median / p99; the median in floors (f) and in pixel-once limits (o), the\n"
                    "latter the median of %d runs with the least and the most\n",
                    r.title, std::min(runs_per_view(), o_.frames));
        std::printf("  scale lvl");
        for (std::size_t p : places_) std::printf(" | %-36s", kPlaces[p].name);
        std::printf("\n");
        for (double scale : scales_) {
            std::printf("  %6.2f  %d ", scale, Viewport::level_for(scale, r.high_scale));
            for (std::size_t p : places_) {
                for (const ViewResult& v : r.views) {
                    if (v.place != p || v.scale != scale) continue;
                    const Spread o = v.once_ratio();
                    std::printf(" | %5.2f /%5.2f f%5.1f o%4.1f (%4.1f-%4.1f)", v.stats.median, v.stats.p99,
                                v.stats.median / floor_.median, o.median, o.least, o.most);
                }
            }
            std::printf("\n");
        }
    }

    // `counts`: the worst views go into the goals.
    void print_worst(const ScreenResults& r, bool counts = true) {
        std::printf("\n%s, worst view per level (ms and floors; then in pixel-once limits, the median of the runs\n"
                    "with the least and the most)\n",
                    r.title);
        std::printf("  level   | worst median                     | worst p99                        | worst median / "
                    "pixel-once          | worst p99 / pixel-once\n");
        for (int level = 0; level < 3; ++level) {
            const ViewResult* med = nullptr;
            const ViewResult* p99 = nullptr;
            const ViewResult* omed = nullptr;
            const ViewResult* op99 = nullptr;
            for (const ViewResult& v : r.views) {
                if (v.level != level) continue;
                if (med == nullptr || v.stats.median > med->stats.median) med = &v;
                if (p99 == nullptr || v.stats.p99 > p99->stats.p99) p99 = &v;
                if (omed == nullptr || v.once_ratio().median > omed->once_ratio().median) omed = &v;
                if (op99 == nullptr || v.once_p99_ratio().median > op99->once_p99_ratio().median) op99 = &v;
            }
            if (med == nullptr) continue;
            const Spread om = omed->once_ratio();
            const Spread op = op99->once_p99_ratio();
            std::printf("  %-7s | %6.2f ms %5.1fx at %-9s %6.2f | %6.2f ms %5.1fx at %-9s %6.2f | %4.1fx (%4.1f-%4.1f) at %-9s "
                        "%6.2f | %4.1fx (%4.1f-%4.1f) at %-9s %6.2f\n",
                        kLevelNames[level], med->stats.median, med->stats.median / floor_.median,
                        kPlaces[med->place].name, med->scale, p99->stats.p99, p99->stats.p99 / floor_.median,
                        kPlaces[p99->place].name, p99->scale, om.median, om.least, om.most, kPlaces[omed->place].name,
                        omed->scale, op.median, op.least, op.most, kPlaces[op99->place].name, op99->scale);
            const std::string base = std::string("worst.") + r.key + "." + kLevelNames[level] + ".";
            figures_.add(base + "median", med->stats.median, "ms");
            figures_.add(base + "median_ratio", med->stats.median / floor_.median, "x");
            figures_.add(base + "p99", p99->stats.p99, "ms");
            figures_.add(base + "p99_ratio", p99->stats.p99 / floor_.median, "x");
            figures_.add(base + "pixel_once_ratio", om.median, "x");
            figures_.add(base + "pixel_once_ratio_least", om.least, "x");
            figures_.add(base + "pixel_once_ratio_most", om.most, "x");
            figures_.add(base + "p99_pixel_once_ratio", op.median, "x");
            figures_.add(base + "p99_pixel_once_ratio_least", op.least, "x");
            figures_.add(base + "p99_pixel_once_ratio_most", op.most, "x");
            if (!counts) continue;
            worst_median_ratio_ = std::max(worst_median_ratio_, om.median);
            worst_p99_ratio_ = std::max(worst_p99_ratio_, op.median);
            worst_p99_ms_ = std::max(worst_p99_ms_, p99->stats.p99);
        }
    }

    // How much a view of the current level holds: the points of the visible parts and the visible places.
    static std::size_t view_load(QuizScreen& quiz) {
        std::size_t n = 0;
        const auto parts = [&](std::span<const Point> pts, const std::string&) { n += pts.size(); };
        get_visible_points(quiz.shared().pane.view, [&](Point, const std::string&, std::int64_t, bool) { ++n; });
        get_visible_lines(quiz.shared().pane.view, parts);
        get_visible_lakes(quiz.shared().pane.view, parts);
        get_visible_custom_polygons(quiz.shared().pane.view, parts);
        get_visible_polygons(quiz.shared().pane.view, parts);
        return n;
    }

    // The hits of one click in the map area, collected as test mode does, at the view of each
    // level that holds the most.
    void measure_test_mode() {
        ManualInput input;
        FrameInput edges(input);
        ScreenEnv env{window_, edges, text_, o_.maps};
        Rng rng(20240607);
        QuizScreen quiz(env, high_, medium_, low_, starter_items(o_.maps, high_), rng);
        quiz.switch_modes(QuizMode::Test);
        const bool in_test = quiz.mode() == QuizMode::Test;
        // A set too small for a test: the hits still count.
        if (!in_test) quiz.shared().pane.view.screen_offset = kTestOffset;
        std::printf("\nTest mode: collecting the hits of one click (map-area centre) at the densest view per level%s\n",
                    in_test ? "" : " (set too small for a test)");
        const int n = std::max(o_.frames, 10);
        for (int level = 0; level < 3; ++level) {
            double best_scale = 0.0;
            std::size_t best_place = 0;
            std::size_t best_load = 0;
            for (double scale : scales_) {
                if (Viewport::level_for(scale, kQuizHighScale) != level) continue;
                for (std::size_t p : places_) {
                    set_view(quiz.shared().pane.view, scale, kPlaces[p]);
                    const std::size_t load = view_load(quiz);
                    if (best_scale == 0.0 || load > best_load) {
                        best_scale = scale;
                        best_place = p;
                        best_load = load;
                    }
                }
            }
            set_view(quiz.shared().pane.view, best_scale, kPlaces[best_place]);
            const CursorPos c = view_centre_on_window(quiz.shared().pane.view);
            input.cursor_pos = c;
            std::optional<TermRef> answer;
            const Stats s = stats_of(samples(n, [&] { answer = quiz.test().map_answer(quiz.shared(), c); }));
            std::printf("  %-7s at %-9s %6.2f (%zu points on view): median %.3f ms, p99 %.3f ms; answer %s\n",
                        kLevelNames[level], kPlaces[best_place].name, best_scale, best_load, s.median, s.p99,
                        answer ? answer->name.c_str() : "(none)");
            const std::string base = std::string("test_hits.") + kLevelNames[level] + ".";
            figures_.add(base + "median", s.median, "ms");
            figures_.add(base + "p99", s.p99, "ms");
        }
    }

    // save_term of a point, a line and an area into a copy of the map files.
    void measure_saving() {
        ScratchDir scratch;
        const fs::path copy = scratch.path() / "maps";
        for (std::string_view level : kLevelsHighFirst) {
            fs::create_directories(copy / level);
            for (Kind kind : kAllKinds)
                fs::copy_file(map_file_path(o_.maps, level, kind), map_file_path(copy, level, kind));
        }
        fs::copy_file(catalogue_path(o_.maps), catalogue_path(copy));

        ManualInput input;
        FrameInput edges(input);
        ScreenEnv env{window_, edges, text_, copy};
        TermEditorScreen editor(env, high_, medium_, low_);
        struct Case {
            const char* key;
            const char* what;
            std::vector<Point> vertices;
            bool closed;
            Kind kind;
        };
        const std::vector<Case> cases{
            {"point", "point (cities.json)", {{14.4, 50.1}}, false, Kind::Points},
            {"line", "line (rivers.json)", {{14.0, 50.0}, {14.5, 50.3}, {15.0, 50.1}, {15.6, 50.4}}, false, Kind::Lines},
            {"area", "area (custom_polygons.json)", {{14.0, 49.0}, {15.0, 49.0}, {15.0, 50.0}, {14.0, 50.0}}, true,
             Kind::DrawnAreas},
        };
        std::printf("\nSaving a term with save_term into a copy of the map files (median of %d)\n", repeats());
        for (const Case& c : cases) {
            std::uintmax_t bytes = 0;
            for (std::string_view level : kLevelsHighFirst) bytes += fs::file_size(map_file_path(copy, level, c.kind));
            std::vector<double> t;
            for (int i = 0; i < repeats(); ++i) {
                editor.new_term.vertices = c.vertices;
                editor.new_term.closed = c.closed;
                editor.term_name = std::string("Benchmark ") + c.key + " " + std::to_string(i + 1);
                const auto t0 = Clock::now();
                const bool saved = editor.save_term();
                const auto t1 = Clock::now();
                if (!saved) throw std::runtime_error("save_term failed: " + editor.save_message());
                t.push_back(ms_between(t0, t1) / 1000.0);
            }
            const double s = stats_of(t).median;
            std::printf("  %-28s %8.3f s   (three files, %.1f MB before the save)\n", c.what, s,
                        static_cast<double>(bytes) / 1e6);
            figures_.add(std::string("save_term.") + c.key, s, "s");
            if (c.kind == Kind::Lines) save_line_s_ = s;
        }
    }

    // ---- the peer reference ----------------------------------------------------------------

    // The base map of each map screen at every view, and the same visible features drawn with
    // cairo into an image of the same size: sea, land filled and outlined (one pixel), rivers,
    // lakes, towns; for the term editor also the users' areas (ours: their fill on a coverage layer
    // blended onto the map, as the term editor composes them; cairo's: a grey fill on an overlay
    // painted over the map with the overlay's alpha; a black outline on the map). Both
    // walk the same enumerations. Like for like, each side on one thread, and each on the frame's
    // threads (cairo in one band per thread, CairoBanded); each view in a few runs, each ratio the
    // median of the runs' ratios with the least and the most. The goal counts the views where cairo
    // on the frame's threads needs 1 ms or more in every run. Kept from before: cairo on one thread against ours
    // on the frame's threads, of the whole drawing and of the features alone (each side less its
    // own sea-only frame; the difference of two small times, it moves a lot between runs).
    // Skia is not in the machine's packages: it is not compared.
    void measure_cairo() {
#if GEOQUIZ_BENCH_CAIRO
        measure_cairo_screen(false);
        measure_cairo_screen(true);
        std::printf("\nPeer reference, both screens, least ratio over the views with cairo at 1 ms or more: %.1fx on the\n"
                    "same threads, %.1fx on one thread each; kept from before: %.1fx of the whole drawing (cairo on one\n"
                    "thread, ours on %d), %.1fx of the features alone (views without *)\n",
                    cairo_same_ratio_, cairo_one_ratio_, cairo_worst_ratio_, BandPool::shared().threads(),
                    cairo_features_ratio_);
        figures_.add("cairo.least_ratio", cairo_worst_ratio_, "x");
        figures_.add("cairo.least_features_ratio", cairo_features_ratio_, "x");
        figures_.add("cairo.least_ratio_same_threads", cairo_same_ratio_, "x");
        figures_.add("cairo.least_ratio_one_thread", cairo_one_ratio_, "x");
#else
        std::printf("\nPeer reference: skipped (built without cairo)\n");
#endif
    }

#if GEOQUIZ_BENCH_CAIRO
    // The least ratios of one screen's views against cairo (the medians of the runs).
    struct CairoLeast {
        double whole = 0.0;     // cairo on one thread / ours on the frame's threads
        double features = 0.0;  // the same, less the sea-only frames
        Spread same;            // like for like on the frame's threads, views with cairo at >= 1 ms
        Spread one;             // like for like on one thread, views with cairo at >= 1 ms
        std::size_t counted = 0;
        std::size_t at_goal = 0;  // of them, at the goal on the same threads
        // Of them, the views where cairo on the frame's threads needs at least the goal's ratio
        // times the pixel-once limit: elsewhere the goal asks for a frame faster than its pixels
        // written once.
        std::size_t in_reach = 0;
        std::size_t in_reach_at_goal = 0;
        Spread in_reach_least;
    };

    void measure_cairo_screen(bool editor) {
        OffscreenWindow window(kWindowWidth, kWindowHeight);
        const double high_scale = editor ? kEditorHighScale : kQuizHighScale;
        Viewport view(window, high_, medium_, low_, high_scale);
        CairoReference cairo(kWindowWidth, kWindowHeight);
        CairoBanded banded(kWindowWidth, kWindowHeight, BandPool::shared().threads());
        const auto [ours_sea, cairo_sea] = measure_sea_only(window, editor, high_scale, cairo);
        print_cairo_header(editor, ours_sea, cairo_sea);
        const CairoLeast least = measure_cairo_views(view, editor, cairo, banded, ours_sea, cairo_sea);
        record_cairo_least(editor, least);
    }

    // Ours: the base map, and in the editor the users' areas as the term editor draws them while
    // its view moves: their fill on a coverage layer (a byte a pixel) with the base, then blended
    // onto the map with the overlay's alpha, in bands on the frame's threads.
    void our_base_frame(Viewport& v, bool editor) { our_base_frame_on(v, editor, BandPool::shared()); }
    // The same on the calling thread alone.
    void our_base_frame_one_thread(Viewport& v, bool editor) { our_base_frame_on(v, editor, one_thread_); }
    void our_base_frame_on(Viewport& v, bool editor, BandPool& pool) {
        const int bands = pool.threads() == 1 ? 1 : base_map_bands(v.draw_surface.height(), pool.threads());
        if (!editor) {
            draw_base_map(v, CustomAreas::Skip, pool, bands);
            return;
        }
        Surface& map = v.draw_surface;
        if (areas_.width() != map.width() || areas_.height() != map.height())
            areas_ = Coverage(map.width(), map.height());
        draw_base_map(v, CustomAreas::Draw, pool, bands, &areas_);
        const int h = map.height();
        pool.run(bands, [&](int i) {
            const int row0 = static_cast<int>(static_cast<long long>(h) * i / bands);
            const int row1 = static_cast<int>(static_cast<long long>(h) * (i + 1) / bands);
            composite(areas_, kCustomAreaColour, Viewport::OVERLAY_ALPHA, map, row0, row1);
        });
    }
    [[nodiscard]] int ours_frames() const { return o_.smoke ? 2 : std::max(o_.frames / 10, 10); }
    [[nodiscard]] int ours_one_frames() const { return o_.smoke ? 1 : std::max(o_.frames / 40, 5); }
    [[nodiscard]] int cairo_frames() const { return o_.smoke ? 1 : 3; }
    [[nodiscard]] int cairo_banded_frames() const { return o_.smoke ? 1 : 5; }
    [[nodiscard]] int peer_runs() const { return o_.smoke ? 1 : 3; }
    // The median time of `n` runs of `fn` after one warm-up run.
    template <class Fn>
    static double median_ms(int n, Fn&& fn) { return stats_of(timed_runs(1, n, fn)).median; }

    // The sea-only frames: our base map of an empty map, and cairo's one paint.
    std::pair<double, double> measure_sea_only(OffscreenWindow& window, bool editor, double high_scale,
                                               CairoReference& cairo) {
        MapData none_h, none_m, none_l;
        Viewport empty(window, none_h, none_m, none_l, high_scale);
        const double ours_sea = median_ms(ours_frames() * 4, [&] { our_base_frame(empty, editor); });
        const double cairo_sea = median_ms(cairo_frames() * 4, [&] { cairo.draw_sea(); });
        return {ours_sea, cairo_sea};
    }

    void print_cairo_header(bool editor, double ours_sea, double cairo_sea) {
        const int threads = BandPool::shared().threads();
        std::printf("\nPeer reference: the %s against cairo %s drawing the same visible features\n"
                    "(ms, the medians of %d runs: ours and cairo on one thread, ours on %d threads and cairo in %d bands on\n"
                    "them; cairo / ours on one thread and on %d, the median of the runs' ratios with the least and the\n"
                    "most; kept from before: cairo on one thread / ours on %d, and the features alone, less the sea-only\n"
                    "frame: ours %.3f ms, cairo %.3f ms; * marks views where cairo spends under 1 ms on the features;\n"
                    "- marks views where cairo on %d threads needs under 1 ms in a run, not counted in the goal)\n",
                    editor ? "term editor's base map with the users' areas on their coverage layer, blended"
                           : "quiz screen's base map",
                    cairo_version_string(), peer_runs(), threads, threads, threads, threads, ours_sea, cairo_sea,
                    threads);
        std::printf("  view             | ours 1  cairo 1 | ours %-2d cairo %-2d | one thread          | same threads        | "
                    "before   features\n",
                    threads, threads);
        const std::string prefix = cairo_prefix(editor);
        figures_.add(prefix + "sea_only.ours", ours_sea, "ms");
        figures_.add(prefix + "sea_only.cairo", cairo_sea, "ms");
    }

    // The quiz screen's figures keep the names they had before the editor was measured too.
    static std::string cairo_prefix(bool editor) { return editor ? "cairo.editor." : "cairo."; }

    static void keep_least(Spread& least, const Spread& s) {
        if (least.median == 0.0 || s.median < least.median) least = s;
    }

    // Every view of the table, ours and cairo's, with its figures; returns the least ratios.
    CairoLeast measure_cairo_views(Viewport& view, bool editor, CairoReference& cairo, CairoBanded& banded,
                                   double ours_sea, double cairo_sea) {
        const std::string prefix = cairo_prefix(editor);
        CairoLeast least;
        BandPool& pool = BandPool::shared();
        for (double scale : scales_) {
            for (std::size_t p : places_) {
                set_view(view, scale, kPlaces[p]);
                std::vector<double> ours_n, ours_1, cairo_1, cairo_n, one, same, before;
                for (int run = 0; run < peer_runs(); ++run) {
                    ours_n.push_back(median_ms(ours_frames(), [&] { our_base_frame(view, editor); }));
                    ours_1.push_back(median_ms(ours_one_frames(), [&] { our_base_frame_one_thread(view, editor); }));
                    cairo_1.push_back(median_ms(cairo_frames(), [&] { cairo.draw(view, editor); }));
                    cairo_n.push_back(median_ms(cairo_banded_frames(), [&] { banded.draw(view, editor, pool); }));
                    one.push_back(cairo_1.back() / ours_1.back());
                    same.push_back(cairo_n.back() / ours_n.back());
                    before.push_back(cairo_1.back() / ours_n.back());
                }
                const double a = stats_of(ours_n).median;
                const double a1 = stats_of(ours_1).median;
                const double b = stats_of(cairo_1).median;
                const double bn = stats_of(cairo_n).median;
                const Spread r1 = spread_of(one);
                const Spread rn = spread_of(same);
                const double ratio = stats_of(before).median;
                const double ours_features = std::max(a - ours_sea, 0.01);
                const double cairo_features = std::max(b - cairo_sea, 0.0);
                const double features_ratio = cairo_features / ours_features;
                const bool features_counted = cairo_features >= 1.0;
                // Counted where even cairo's fastest run needs 1 ms: a view of nearly all sea sits near
                // it and would come and go with the host's noise.
                const bool counted = *std::min_element(cairo_n.begin(), cairo_n.end()) >= 1.0;
                std::printf("  %-9s %6.2f | %6.2f %7.2f | %6.2f %8.2f | %5.1fx (%5.1f-%5.1f) | %5.1fx (%5.1f-%5.1f)%s| %5.1fx "
                            "%6.1fx%s\n",
                            kPlaces[p].name, scale, a1, b, a, bn, r1.median, r1.least, r1.most, rn.median, rn.least,
                            rn.most, counted ? " " : "-", ratio, features_ratio, features_counted ? "" : "*");
                const std::string base = prefix + kPlaces[p].name + "." + scale_label(scale) + ".";
                figures_.add(base + "ours", a, "ms");
                figures_.add(base + "cairo", b, "ms");
                figures_.add(base + "ratio", ratio, "x");
                figures_.add(base + "features_ratio", features_ratio, "x");
                figures_.add(base + "ours_one_thread", a1, "ms");
                figures_.add(base + "cairo_banded", bn, "ms");
                figures_.add(base + "ratio_one_thread", r1.median, "x");
                figures_.add(base + "ratio_one_thread_least", r1.least, "x");
                figures_.add(base + "ratio_one_thread_most", r1.most, "x");
                figures_.add(base + "ratio_same_threads", rn.median, "x");
                figures_.add(base + "ratio_same_threads_least", rn.least, "x");
                figures_.add(base + "ratio_same_threads_most", rn.most, "x");
                if (least.whole == 0.0 || ratio < least.whole) least.whole = ratio;
                if (features_counted && (least.features == 0.0 || features_ratio < least.features))
                    least.features = features_ratio;
                if (counted) {
                    keep_least(least.same, rn);
                    keep_least(least.one, r1);
                    ++least.counted;
                    if (rn.median >= kGoalCairoRatio) ++least.at_goal;
                    if (bn >= kGoalCairoRatio * once_.median) {
                        ++least.in_reach;
                        if (rn.median >= kGoalCairoRatio) ++least.in_reach_at_goal;
                        keep_least(least.in_reach_least, rn);
                    }
                }
            }
        }
        return least;
    }

    // The screen's least ratios, printed and kept, and the least over both screens.
    void record_cairo_least(bool editor, const CairoLeast& least) {
        const char* screen = editor ? "editor" : "quiz";
        std::printf("  %zu of the %zu views with cairo at 1 ms or more at %.0fx or more on the same threads; the least\n"
                    "  ratio %.1fx (%.1f-%.1f) on the same threads, %.1fx (%.1f-%.1f) on one thread; before: %.1fx of the\n"
                    "  whole drawing, %.1fx of the features (views without *)\n",
                    least.at_goal, least.counted, kGoalCairoRatio, least.same.median, least.same.least, least.same.most, least.one.median,
                    least.one.least, least.one.most, least.whole, least.features);
        std::printf("  within reach (cairo on the same threads at %.0f pixel-once limits, %.3f ms, or more): %zu views,\n"
                    "  %zu of them at %.0fx or more, the least %.1fx (%.1f-%.1f)\n",
                    kGoalCairoRatio, kGoalCairoRatio * once_.median, least.in_reach, least.in_reach_at_goal,
                    kGoalCairoRatio, least.in_reach_least.median, least.in_reach_least.least, least.in_reach_least.most);
        const std::string base = std::string("cairo.") + screen + ".";
        figures_.add(base + "views_in_reach", static_cast<double>(least.in_reach), "views");
        figures_.add(base + "views_in_reach_at_goal", static_cast<double>(least.in_reach_at_goal), "views");
        figures_.add(base + "least_ratio_in_reach", least.in_reach_least.median, "x");
        figures_.add(base + "least_ratio", least.whole, "x");
        figures_.add(base + "least_features_ratio", least.features, "x");
        figures_.add(base + "least_ratio_same_threads", least.same.median, "x");
        figures_.add(base + "least_ratio_same_threads_least", least.same.least, "x");
        figures_.add(base + "least_ratio_same_threads_most", least.same.most, "x");
        figures_.add(base + "least_ratio_one_thread", least.one.median, "x");
        figures_.add(base + "least_ratio_one_thread_least", least.one.least, "x");
        figures_.add(base + "least_ratio_one_thread_most", least.one.most, "x");
        figures_.add(base + "views_counted", static_cast<double>(least.counted), "views");
        figures_.add(base + "views_at_goal", static_cast<double>(least.at_goal), "views");
        if (cairo_worst_ratio_ == 0.0 || least.whole < cairo_worst_ratio_) cairo_worst_ratio_ = least.whole;
        if (least.features > 0.0 && (cairo_features_ratio_ == 0.0 || least.features < cairo_features_ratio_))
            cairo_features_ratio_ = least.features;
        if (least.counted > 0 && (cairo_same_ratio_ == 0.0 || least.same.median < cairo_same_ratio_))
            cairo_same_ratio_ = least.same.median;
        if (least.counted > 0 && (cairo_one_ratio_ == 0.0 || least.one.median < cairo_one_ratio_))
            cairo_one_ratio_ = least.one.median;
    }
#endif

    // ---- the real program ------------------------------------------------------------------

    struct ProbeLine {
        std::int64_t end_ns;
        std::int64_t duration_ns;
        int sea;
        long long pixels;  // sent to the X server
    };

    static std::int64_t monotonic_ns() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

    static std::vector<ProbeLine> read_probe(const fs::path& file) {
        std::vector<ProbeLine> lines;
        std::ifstream in(file);
        long long e = 0;
        long long d = 0;
        int sea = 0;
        long long pixels = 0;
        while (in >> e >> d >> sea >> pixels) lines.push_back({e, d, sea, pixels});
        return lines;
    }

    // Waits until the probe file holds a line that `done` accepts; that line, or none after
    // `seconds` or once the program `pid` has ended.
    template <class Done>
    static std::optional<ProbeLine> wait_probe(const fs::path& file, double seconds, pid_t pid, Done&& done) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until) {
            if (kill(pid, 0) != 0 || waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
            for (const ProbeLine& l : read_probe(file))
                if (done(l)) return l;
            usleep(5000);
        }
        return std::nullopt;
    }

    static bool on_path(const char* tool) {
        const char* path = std::getenv("PATH");
        if (path == nullptr) return false;
        std::string_view rest = path;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const fs::path dir(std::string(rest.substr(0, colon)));
            if (access((dir / tool).c_str(), X_OK) == 0) return true;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        return false;
    }

    static long proc_field_kb(pid_t pid, const char* key) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        const std::size_t n = std::strlen(key);
        while (std::getline(status, line))
            if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
        return -1;
    }

    // User and system time of a process, in seconds.
    static double cpu_seconds(pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t close = all.rfind(')');
        if (close == std::string::npos) return 0.0;
        std::istringstream rest(all.substr(close + 2));
        std::string field;
        double ticks = 0.0;
        for (int i = 3; i <= 15 && rest >> field; ++i)
            if (i == 14 || i == 15) ticks += std::atof(field.c_str());
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    static void stop_process(pid_t pid) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) return;
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    // Starts a child that writes one line to the descriptor it is given once it is ready, and
    // waits for that line (at most `seconds`). Returns the child, or -1 (the child ended) when no
    // whole line came; `run` execs the child's program with its standard output on /dev/null.
    template <class Run>
    static pid_t start_reporting(double seconds, std::string& line, Run&& run) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            run(std::to_string(fds[1]));
            _exit(127);
        }
        close(fds[1]);
        if (child < 0) {
            close(fds[0]);
            return -1;
        }
        std::string text;
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (Clock::now() < until && text.find('\n') == std::string::npos) {
            char buf[256];
            const ssize_t got = read(fds[0], buf, sizeof buf);
            if (got > 0) {
                text.append(buf, static_cast<std::size_t>(got));
            } else if (got == 0 || waitpid(child, nullptr, WNOHANG) == child) {
                break;
            } else {
                usleep(5000);
            }
        }
        close(fds[0]);
        const std::size_t nl = text.find('\n');
        if (nl == std::string::npos || nl == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return -1;
        }
        line = text.substr(0, nl);
        return child;
    }

    // A private X server for the program's window, on a display that Xvfb chooses itself (so that
    // servers started at the same time by tests never share one).
    struct XServer {
        pid_t pid = -1;
        int display = -1;
        explicit XServer(const std::string& screen = "1920x1080x24") {
            std::string number;
            pid = start_reporting(15.0, number, [&](const std::string& fd) {
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
            });
            if (pid > 0) display = std::atoi(number.c_str());
        }
        ~XServer() {
            if (pid > 0) stop_process(pid);
        }
        [[nodiscard]] std::string name() const { return ":" + std::to_string(display); }
    };

    // A private D-Bus session bus, as a user's desktop runs one (without it, SDL's start on X11
    // has libdbus try to start one for the display).
    struct SessionBus {
        pid_t pid = -1;
        std::string address;
        SessionBus() {
            pid = start_reporting(10.0, address, [](const std::string& fd) {
                execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
                       ("--print-address=" + fd).c_str(), static_cast<char*>(nullptr));
            });
            if (pid <= 0) address.clear();
        }
        ~SessionBus() {
            if (pid > 0) stop_process(pid);
        }
    };

    // How the program is started for a row of the table.
    struct Launch {
        const char* key;    // figure names: program.<key>.*
        const char* label;
        bool bus;           // with the session bus
        bool whole;         // GEOQUIZ_PRESENT=whole: every frame sent whole, as before
        bool force_gl;      // SDL_FRAMEBUFFER_ACCELERATION=1
    };

    // The program started in `cwd` (which holds `maps`) on the X server, its presents going to `probe`.
    static pid_t launch_program(const XServer& x, const SessionBus& bus, const fs::path& cwd, const fs::path& probe,
                                const Launch& how) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(cwd.c_str()) != 0) _exit(126);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            setenv("DISPLAY", x.name().c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("LD_PRELOAD", GEOQUIZ_PROBE_PATH, 1);
            // In a sanitizer build the probe comes before the sanitizer's runtime.
            const char* asan = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
            setenv("GEOQUIZ_PROBE_OUT", probe.c_str(), 1);
            if (how.force_gl)
                setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
            else
                unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
            if (how.whole)
                setenv("GEOQUIZ_PRESENT", "whole", 1);
            else
                unsetenv("GEOQUIZ_PRESENT");
            if (how.bus && !bus.address.empty())
                setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
            else
                unsetenv("DBUS_SESSION_BUS_ADDRESS");
            execl(GEOQUIZ_PROGRAM_PATH, "geoquiz", static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    struct ProgramFigures {
        bool ok = false;
        double launch_ms = 0.0;
        double present_menu_ms = 0.0;  // median of the presents sent while left alone
        double present_quiz_ms = 0.0;
        double sent_menu = 0.0;        // presents sent per second while left alone
        double sent_quiz = 0.0;
        double x_menu = 0.0;           // the X server's processor share meanwhile
        double x_quiz = 0.0;
        double idle_menu = 0.0;
        double idle_quiz = 0.0;
        double rss_menu = 0.0;
        double rss_quiz = 0.0;
        bool quiz_reached = false;
    };

    // Presents of the lines that ended after `from_ns`, median in ms.
    static double present_median(const std::vector<ProbeLine>& lines, std::int64_t from_ns, std::int64_t to_ns) {
        std::vector<double> v;
        for (const ProbeLine& l : lines)
            if (l.end_ns >= from_ns && l.end_ns <= to_ns) v.push_back(static_cast<double>(l.duration_ns) / 1e6);
        return stats_of(v).median;
    }

    // Idle processor share (percent of one core) and presents over `seconds` of a screen left
    // alone: the median of those sent, and how many were sent per second.
    // The X server's share over the same time goes to `x_cpu` (it copies what the program sends).
    static void idle_window(pid_t pid, pid_t x_pid, const fs::path& probe, double seconds, double& cpu, double& x_cpu,
                            double& present, double& sent) {
        const double c0 = cpu_seconds(pid);
        const double x0 = cpu_seconds(x_pid);
        const std::int64_t t0 = monotonic_ns();
        usleep(static_cast<useconds_t>(seconds * 1e6));
        const double c1 = cpu_seconds(pid);
        const double x1 = cpu_seconds(x_pid);
        const std::int64_t t1 = monotonic_ns();
        const double span_s = static_cast<double>(t1 - t0) / 1e9;
        cpu = 100.0 * (c1 - c0) / span_s;
        x_cpu = 100.0 * (x1 - x0) / span_s;
        const std::vector<ProbeLine> lines = read_probe(probe);
        present = present_median(lines, t0, t1);
        sent = static_cast<double>(std::count_if(lines.begin(), lines.end(), [&](const ProbeLine& l) {
                   return l.end_ns >= t0 && l.end_ns <= t1;
               })) /
               span_s;
    }

    ProgramFigures run_program(const XServer& x, const SessionBus& bus, const fs::path& cwd, const Launch& how) {
        ProgramFigures f;
        const int launches = o_.smoke ? 1 : 5;
        const double idle_s = o_.smoke ? 1.0 : 3.0;
        std::vector<double> launch_ms;
        for (int i = 0; i < launches; ++i) {
            const fs::path probe = cwd / ("probe-" + std::to_string(i) + ".txt");
            fs::remove(probe);
            const std::int64_t start = monotonic_ns();
            const pid_t pid = launch_program(x, bus, cwd, probe, how);
            const std::optional<ProbeLine> first = wait_probe(probe, 20.0, pid, [](const ProbeLine&) { return true; });
            if (!first) {
                stop_process(pid);
                return f;
            }
            launch_ms.push_back(static_cast<double>(first->end_ns - start) / 1e6);
            if (i + 1 < launches) {
                stop_process(pid);
                continue;
            }
            // The last one stays: the menu left alone, then a quiz.
            usleep(1'000'000);
            idle_window(pid, x.pid, probe, idle_s, f.idle_menu, f.x_menu, f.present_menu_ms, f.sent_menu);
            f.rss_menu = static_cast<double>(proc_field_kb(pid, "VmRSS")) / 1024.0;
            const std::string click = "DISPLAY=" + x.name() + " xdotool mousemove --sync --window \"$(DISPLAY=" +
                                      x.name() + " xdotool search --pid " + std::to_string(pid) +
                                      " | head -n1)\" 100 30 click 1 >/dev/null 2>&1";
            const std::int64_t clicked = monotonic_ns();
            if (std::system(click.c_str()) == 0)
                f.quiz_reached = wait_probe(probe, 10.0, pid, [&](const ProbeLine& l) {
                                     return l.end_ns > clicked && l.sea > 0;
                                 }).has_value();
            usleep(1'000'000);
            idle_window(pid, x.pid, probe, idle_s, f.idle_quiz, f.x_quiz, f.present_quiz_ms, f.sent_quiz);
            f.rss_quiz = static_cast<double>(proc_field_kb(pid, "VmRSS")) / 1024.0;
            stop_process(pid);
        }
        f.launch_ms = stats_of(launch_ms).median;
        f.ok = true;
        return f;
    }

    static std::string base_of(const Launch& how) { return std::string("program.") + how.key + "."; }

    void measure_program() {
        std::printf("\nThe program itself (%s on the maps, its own window on a private Xvfb, warm cache)\n",
                    GEOQUIZ_PROGRAM_PATH);
        if (!on_path("Xvfb") || !on_path("xdotool") || access(GEOQUIZ_PROGRAM_PATH, X_OK) != 0) {
            std::printf("  skipped: needs Xvfb, xdotool and the built program\n");
            return;
        }
        ScratchDir scratch;
        fs::create_directory_symlink(fs::absolute(o_.maps), scratch.path() / "maps");
        XServer x;
        if (x.display < 0) {
            std::printf("  skipped: Xvfb did not start\n");
            return;
        }
        SessionBus bus;
        if (bus.address.empty()) std::printf("  (no session bus could be started: every row runs without one)\n");
        std::printf("  started as            | launch to first menu | presents sent, menu / quiz        | idle CPU, menu / "
                    "quiz (X server) | resident, menu / quiz\n");
        const Launch launches[] = {
            {"chosen", "chosen, session bus", true, false, false},
            {"no_bus", "chosen, no bus", false, false, false},
            {"whole", "every frame whole", true, true, false},
            {"gl", "GL (forced)", true, false, true},
        };
        for (const Launch& how : launches) {
            const ProgramFigures f = run_program(x, bus, scratch.path(), how);
            if (!f.ok) {
                std::printf("  %-21s | no frame drawn\n", how.label);
                continue;
            }
            std::printf("  %-21s | %8.1f ms          | %4.0f/s %5.2f ms / %4.0f/s %5.2f ms | %5.1f (%4.1f) / %5.1f (%4.1f) %% "
                        "     | %5.1f / %5.1f MB%s\n",
                        how.label, f.launch_ms, f.sent_menu, f.present_menu_ms, f.sent_quiz, f.present_quiz_ms,
                        f.idle_menu, f.x_menu, f.idle_quiz, f.x_quiz, f.rss_menu, f.rss_quiz,
                        f.quiz_reached ? "" : "  (quiz not reached)");
            figures_.add(base_of(how) + "x_cpu_menu", f.x_menu, "%");
            figures_.add(base_of(how) + "x_cpu_quiz", f.x_quiz, "%");
            const std::string base = std::string("program.") + how.key + ".";
            figures_.add(base + "launch", f.launch_ms, "ms");
            figures_.add(base + "present_menu", f.present_menu_ms, "ms");
            figures_.add(base + "present_quiz", f.present_quiz_ms, "ms");
            figures_.add(base + "sent_menu", f.sent_menu, "/s");
            figures_.add(base + "sent_quiz", f.sent_quiz, "/s");
            figures_.add(base + "idle_cpu_menu", f.idle_menu, "%");
            figures_.add(base + "idle_cpu_quiz", f.idle_quiz, "%");
            figures_.add(base + "rss_menu", f.rss_menu, "MB");
            figures_.add(base + "rss_quiz", f.rss_quiz, "MB");
            if (std::strcmp(how.key, "chosen") == 0) program_ = f;
            if (std::strcmp(how.key, "no_bus") == 0) launch_no_bus_ms_ = f.launch_ms;
        }
        std::printf("  (presents: how many the program sent per second while left alone, and their median as the\n"
                    "   probe sees them; every frame whole: GEOQUIZ_PRESENT=whole, the present before; GL forced:\n"
                    "   SDL_FRAMEBUFFER_ACCELERATION=1, the texture path SDL took by default before that)\n");
        measure_left_alone(x, bus, scratch.path());
        measure_present(x);
        measure_at_4k(bus, scratch.path());
    }

    // Memory at 3840 x 2160: the program in a window of that size (on a screen of 4000 x 2320, the
    // window sized to it once shown) in a quiz and in the term editor, each reached as in
    // measure_left_alone, zoomed in and out by the wheel and panned a little (not in a smoke run); its peak resident
    // memory (VmHWM) and what it holds then (VmRSS).
    void measure_at_4k(const SessionBus& bus, const fs::path& cwd) {
        constexpr int w = 3840;
        constexpr int h = 2160;
        std::printf("\nAt %d x %d (peak resident memory, VmHWM, and resident memory after the screen was reached\n"
                    "and zoomed)\n",
                    w, h);
        XServer x("4000x2320x24");
        if (x.display < 0) {
            std::printf("  skipped: Xvfb did not start\n");
            return;
        }
        const Launch how{"chosen", "chosen, session bus", true, false, false};
        for (const bool editor : {false, true}) {
            const fs::path probe = cwd / "probe-4k.txt";
            fs::remove(probe);
            const pid_t pid = launch_program(x, bus, cwd, probe, how);
            bool reached = false;
            if (wait_probe(probe, 20.0, pid, [](const ProbeLine&) { return true; })) {
                const std::string size =
                    xdotool_on(x, pid, "windowsize --sync") + std::to_string(w) + " " + std::to_string(h) + " >/dev/null 2>&1";
                (void)std::system(size.c_str());
                usleep(o_.smoke ? 300'000 : 1'000'000);
                const std::int64_t clicked = monotonic_ns();
                bool clicked_ok = false;
                if (editor) {
                    // The screen is wider than 2560 px: the program draws at its scale factor.
                    const char* gdk = std::getenv("GDK_SCALE");
                    const int k = choose_ui_scale(UiScaleSource{4000, 4000, 2320,
                                                                gdk != nullptr ? std::optional<std::string_view>(gdk)
                                                                               : std::nullopt,
                                                                std::nullopt});
                    const Rect term = set_editor_layout(w, h, 6, k).new_term;
                    clicked_ok = click_at(x, pid, 150, h - 10);
                    usleep(500'000);
                    clicked_ok = clicked_ok && click_at(x, pid, term.x + term.w / 2, term.y + term.h / 2);
                } else {
                    clicked_ok = click_at(x, pid, 100, 30);
                }
                reached = clicked_ok && wait_probe(probe, 10.0, pid, [&](const ProbeLine& l) {
                                            return l.end_ns > clicked && l.sea > 0 && l.pixels >= 1'000'000;
                                        }).has_value();
#ifdef GEOQUIZ_BENCH_XTEST
                XWheel wheel(x.name());
                const std::string over = xdotool_on(x, pid, "mousemove --sync --window") + std::to_string(w / 2) + " " +
                                         std::to_string(h / 2) + " >/dev/null 2>&1";
                if (!o_.smoke && reached && wheel.ok() && std::system(over.c_str()) == 0) {
                    for (int i = 0; i < 6; ++i) {
                        (void)wheel.notch(i < 3);
                        usleep(150'000);
                    }
                    wheel.button(3, true);
                    for (int i = 0; i < 30; ++i) {
                        wheel.move_by(i < 15 ? 6 : -6, 3);
                        usleep(16'000);
                    }
                    wheel.button(3, false);
                }
#endif
                usleep(o_.smoke ? 300'000 : 1'000'000);
            }
            const char* key = editor ? "term_editor" : "quiz";
            const double peak = static_cast<double>(proc_field_kb(pid, "VmHWM")) / 1024.0;
            const double held = static_cast<double>(proc_field_kb(pid, "VmRSS")) / 1024.0;
            stop_process(pid);
            if (!reached) {
                std::printf("  %-12s not reached\n", key);
                continue;
            }
            std::printf("  %-12s peak %6.1f MB, resident %6.1f MB\n", editor ? "term editor" : "quiz", peak, held);
            figures_.add(std::string("memory_4k.") + key + ".peak", peak, "MB");
            figures_.add(std::string("memory_4k.") + key + ".resident", held, "MB");
            (editor ? peak_4k_editor_ : peak_4k_quiz_) = peak;
        }
    }

    // The run time of every thread of `pid` so far, in ns (the scheduler's count, exact where
    // /proc/<pid>/stat counts in ticks of 10 ms).
    static std::int64_t cpu_ns(pid_t pid) {
        std::int64_t sum = 0;
        std::error_code ec;
        for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
            std::ifstream in(task.path() / "schedstat");
            long long run = 0;
            if (in >> run) sum += run;
        }
        return sum;
    }

    // The processor share (percent of one core) of `pid` in `windows` windows of a second each.
    static Spread idle_spread(pid_t pid, int windows) {
        std::vector<double> v;
        for (int i = 0; i < windows; ++i) {
            const std::int64_t c0 = cpu_ns(pid);
            const std::int64_t t0 = monotonic_ns();
            usleep(1'000'000);
            const std::int64_t c1 = cpu_ns(pid);
            const std::int64_t t1 = monotonic_ns();
            v.push_back(100.0 * static_cast<double>(c1 - c0) / static_cast<double>(t1 - t0));
        }
        return spread_of(v);
    }

    static std::string xdotool_on(const XServer& x, pid_t pid, const std::string& command) {
        return "DISPLAY=" + x.name() + " xdotool " + command + " \"$(DISPLAY=" + x.name() + " xdotool search --pid " +
               std::to_string(pid) + " | head -n1)\" ";
    }
    static bool click_at(const XServer& x, pid_t pid, int cx, int cy) {
        const std::string c = xdotool_on(x, pid, "mousemove --sync --window") + std::to_string(cx) + " " +
                              std::to_string(cy) + " click 1 >/dev/null 2>&1";
        return std::system(c.c_str()) == 0;
    }

    // Panning: the right button held over the map and the pointer moved 4 px at a time, 240 times a
    // second, round a square of 120 px (after two notches in, so that the view can move), for two
    // seconds (half a second in a smoke run). The frames are the presents the program sends
    // meanwhile, counted from the first to the last; a frame is dropped for each 1/60 s beyond the
    // first that passes between two presents (rounded: a gap of 25 ms or more drops one).
    struct Pan {
        double seconds = 0.0;
        double fps = 0.0;
        double longest_gap_ms = 0.0;
        int dropped = 0;
        double cpu = 0.0;  // percent of a core
    };

#ifdef GEOQUIZ_BENCH_XTEST
    std::optional<Pan> measure_pan(XWheel& wheel, pid_t pid, const fs::path& probe) {
        for (int i = 0; i < 2; ++i) {
            (void)wheel.notch(true);
            usleep(100'000);
        }
        usleep(300'000);
        const int steps = o_.smoke ? 120 : 480;
        wheel.button(3, true);
        const std::int64_t c0 = cpu_ns(pid);
        const std::int64_t t0 = monotonic_ns();
        for (int i = 0; i < steps; ++i) {
            const int side = (i / 30) % 4;
            wheel.move_by(side == 0 ? 4 : side == 2 ? -4 : 0, side == 1 ? 4 : side == 3 ? -4 : 0);
            const std::int64_t next = t0 + static_cast<std::int64_t>(i + 1) * 1'000'000'000 / 240;
            const std::int64_t now = monotonic_ns();
            if (next > now) usleep(static_cast<useconds_t>((next - now) / 1000));
        }
        const std::int64_t t1 = monotonic_ns();
        const std::int64_t c1 = cpu_ns(pid);
        wheel.button(3, false);
        usleep(200'000);
        std::vector<std::int64_t> ends;
        for (const ProbeLine& l : read_probe(probe))
            if (l.end_ns > t0 && l.end_ns <= t1) ends.push_back(l.end_ns);
        if (ends.size() < 2) return std::nullopt;
        Pan p;
        p.seconds = static_cast<double>(t1 - t0) / 1e9;
        p.fps = static_cast<double>(ends.size() - 1) * 1e9 / static_cast<double>(ends.back() - ends.front());
        p.cpu = 100.0 * static_cast<double>(c1 - c0) / static_cast<double>(t1 - t0);
        constexpr double kRefreshMs = 1000.0 / 60.0;
        for (std::size_t i = 1; i < ends.size(); ++i) {
            const double gap = static_cast<double>(ends[i] - ends[i - 1]) / 1e6;
            p.longest_gap_ms = std::max(p.longest_gap_ms, gap);
            p.dropped += static_cast<int>(std::floor(gap / kRefreshMs - 0.5));
        }
        return p;
    }
#endif

    void show_pan(const char* key, const std::optional<Pan>& p) {
        if (!p) {
            std::printf("  panning, %-12s not measured (needs XTest)\n", key);
            return;
        }
        std::printf("  panning, %-12s %5.1f frames a second over %.1f s, %d dropped (longest gap %.1f ms), %5.1f %% of a core\n",
                    key, p->fps, p->seconds, p->dropped, p->longest_gap_ms, p->cpu);
        const std::string base = std::string("pan.") + key + ".";
        figures_.add(base + "fps", p->fps, "/s");
        figures_.add(base + "dropped", p->dropped, "frames");
        figures_.add(base + "longest_gap", p->longest_gap_ms, "ms");
        figures_.add(base + "cpu", p->cpu, "%");
        if (std::strcmp(key, "quiz") == 0) pan_quiz_ = *p;
        if (std::strcmp(key, "editor") == 0) pan_editor_ = *p;
    }

    // Screens left alone (the processor over several windows of time), a hidden window, and the
    // time from a wheel notch to the frame that shows it, in the program as a user starts it.
    void measure_left_alone(const XServer& x, const SessionBus& bus, const fs::path& cwd) {
        const int windows = o_.smoke ? 2 : 5;
        const Launch how{"chosen", "chosen, session bus", true, false, false};
        std::printf("\nLeft alone, as a user starts it (percent of a core from the threads' run time, %d windows of a\n"
                    "second each: median, least to most)\n",
                    windows);
        const auto show = [&](const char* label, const char* key, const std::optional<Spread>& s) {
            if (!s) {
                std::printf("  %-22s not reached\n", label);
                return;
            }
            std::printf("  %-22s %6.2f %%   (%.2f to %.2f)\n", label, s->median, s->least, s->most);
            figures_.add(std::string("left_alone.") + key, s->median, "%");
            figures_.add(std::string("left_alone.") + key + "_most", s->most, "%");
        };
        const fs::path probe = cwd / "probe-alone.txt";
        fs::remove(probe);
        pid_t pid = launch_program(x, bus, cwd, probe, how);
        std::optional<Spread> menu, quiz, hidden, editor;
        std::optional<Pan> pan_quiz, pan_editor;
        std::vector<double> wheel_ms;
        if (wait_probe(probe, 20.0, pid, [](const ProbeLine&) { return true; })) {
            usleep(1'000'000);
            menu = idle_spread(pid, windows);
            const std::int64_t clicked = monotonic_ns();
            if (click_at(x, pid, 100, 30) &&
                wait_probe(probe, 10.0, pid, [&](const ProbeLine& l) { return l.end_ns > clicked && l.sea > 0; })) {
                usleep(1'000'000);
                quiz = idle_spread(pid, windows);
#ifdef GEOQUIZ_BENCH_XTEST
                // Notches over the middle of the map, in and out in turn, a fifth of a second apart.
                XWheel wheel(x.name());
                const std::string over = xdotool_on(x, pid, "mousemove --sync --window") + "880 460 >/dev/null 2>&1";
                if (wheel.ok() && std::system(over.c_str()) == 0) {
                    usleep(300'000);
                    const int notches = o_.smoke ? 6 : 40;
                    for (int i = 0; i < notches; ++i) {
                        const std::int64_t sent = wheel.notch(i % 2 == 0);
                        const std::optional<ProbeLine> shown =
                            wait_probe(probe, 2.0, pid, [&](const ProbeLine& l) { return l.end_ns > sent; });
                        if (shown) wheel_ms.push_back(static_cast<double>(shown->end_ns - sent) / 1e6);
                        usleep(200'000);
                    }
                    pan_quiz = measure_pan(wheel, pid, probe);
                }
#endif
                const std::string unmap = xdotool_on(x, pid, "windowunmap --sync") + ">/dev/null 2>&1";
                if (std::system(unmap.c_str()) == 0) {
                    usleep(500'000);
                    hidden = idle_spread(pid, windows);
                }
            }
        }
        stop_process(pid);
        // The term editor: "Nový kvíz" at the menu's foot, then "Nový pojem" of the set editor.
        fs::remove(probe);
        pid = launch_program(x, bus, cwd, probe, how);
        if (wait_probe(probe, 20.0, pid, [](const ProbeLine&) { return true; })) {
            usleep(1'000'000);
            const int w = 1920 - 160;
            const int h = 1080 - 160;
            const Rect term = set_editor_layout(w, h).new_term;
            if (click_at(x, pid, 150, h - 10)) {
                usleep(500'000);
                const std::int64_t clicked = monotonic_ns();
                if (click_at(x, pid, term.x + term.w / 2, term.y + term.h / 2) &&
                    wait_probe(probe, 10.0, pid, [&](const ProbeLine& l) { return l.end_ns > clicked && l.sea > 0; })) {
                    usleep(1'000'000);
                    editor = idle_spread(pid, windows);
#ifdef GEOQUIZ_BENCH_XTEST
                    XWheel wheel(x.name());
                    const std::string over =
                        xdotool_on(x, pid, "mousemove --sync --window") + "880 460 >/dev/null 2>&1";
                    if (wheel.ok() && std::system(over.c_str()) == 0) pan_editor = measure_pan(wheel, pid, probe);
#endif
                }
            }
        }
        stop_process(pid);
        show("menu", "menu", menu);
        show("quiz", "quiz", quiz);
        show("term editor", "term_editor", editor);
        show("quiz, window hidden", "hidden", hidden);
        left_alone_ = {menu.has_value(), menu ? menu->median : -1.0, quiz ? quiz->median : -1.0,
                       editor ? editor->median : -1.0, hidden ? hidden->median : -1.0};
        show_pan("quiz", pan_quiz);
        show_pan("editor", pan_editor);
        if (wheel_ms.empty()) {
            std::printf("  wheel notch to its frame on screen: not measured (needs XTest)\n");
            return;
        }
        const Stats ws = stats_of(wheel_ms);
        std::printf("  wheel notch to its frame on screen (quiz, %zu notches): median %.2f ms, p99 %.2f ms\n",
                    wheel_ms.size(), ws.median, ws.p99);
        figures_.add("left_alone.wheel_to_frame.median", ws.median, "ms");
        figures_.add("left_alone.wheel_to_frame.p99", ws.p99, "ms");
        wheel_median_ms_ = ws.median;
    }

    // SdlWindow::present as a whole, timed in a child on the same X server (see run_present_only).
    void measure_present(const XServer& x) {
        const std::string frames = std::to_string(o_.smoke ? 20 : 300);
        bool ok = false;
        const std::string display = x.name();
        const std::string out = run_child({"--present-only", "--frames", frames}, ok, [&] {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        });
        std::printf("\nPresent of the window (SdlWindow::present as a whole, finding what changed included; %s "
                    "frames each, %d x %d, the same X server)\n",
                    frames.c_str(), kWindowWidth, kWindowHeight);
        std::printf("  frame                                  | what changed (the program) | every frame whole (before)\n");
        std::istringstream lines(out);
        std::map<std::string, Stats> got;
        for (std::string line; std::getline(lines, line);) {
            char name[64];
            double median = 0.0;
            double p99 = 0.0;
            if (std::sscanf(line.c_str(), "present.%63s %lf %lf", name, &median, &p99) == 3) got[name] = {median, p99};
        }
        const std::pair<const char*, const char*> frames_of[] = {
            {"same", "the same as the last (a screen left alone)"},
            {"box", "a box of 200 x 100 changed"},
            {"all", "changed everywhere (the map moved)"},
        };
        for (const auto& [key, label] : frames_of) {
            const Stats a = got[std::string("changes.") + key];
            const Stats b = got[std::string("whole.") + key];
            std::printf("  %-38s | %6.3f ms, p99 %6.3f      | %6.3f ms, p99 %6.3f\n", label, a.median, a.p99, b.median,
                        b.p99);
            figures_.add(std::string("present.") + key + ".median", a.median, "ms");
            figures_.add(std::string("present.") + key + ".p99", a.p99, "ms");
            figures_.add(std::string("present.whole.") + key + ".median", b.median, "ms");
        }
        present_same_ms_ = got["changes.same"].median;
        present_box_ms_ = got["changes.box"].median;
        present_all_ms_ = got["changes.all"].median;
        if (!ok) std::printf("  (the child failed)\n");
    }

    void print_goals() const {
        const auto row = [](const char* goal, bool met, const std::string& figure) {
            std::printf("  %-48s %-8s %s\n", goal, met ? "met" : "MISSED", figure.c_str());
        };
        char buf[128];
        std::printf("\nGoals\n");
        std::snprintf(buf, sizeof buf, "worst %.1fx", worst_median_ratio_);
        row("median frame <= 5x pixel-once (every view)", worst_median_ratio_ <= kGoalMedianRatio, buf);
        std::snprintf(buf, sizeof buf, "worst %.1fx", worst_p99_ratio_);
        row("p99 frame <= 10x pixel-once (every view)", worst_p99_ratio_ <= kGoalP99Ratio, buf);
        std::snprintf(buf, sizeof buf, "worst %.2f ms", worst_p99_ms_);
        row("p99 frame < 16.7 ms (every view)", worst_p99_ms_ < kGoalP99Ms, buf);
        std::snprintf(buf, sizeof buf, "%.3f s", load_s_);
        row("loading the three levels <= 0.25 s", load_s_ <= kGoalLoadSeconds, buf);
        std::snprintf(buf, sizeof buf, "%.1f MB/s", load_mbps_);
        row("loading >= 200 MB of JSON per second", load_mbps_ >= kGoalLoadMBps, buf);
        std::snprintf(buf, sizeof buf, "%.3f s", save_line_s_);
        row("save_term of a line < 0.5 s", save_line_s_ < kGoalSaveLineSeconds, buf);
        std::snprintf(buf, sizeof buf, "%.1f MB", peak_mb_);
        row("peak memory with the three levels < 400 MB", peak_mb_ < kGoalPeakMB, buf);
        if (cairo_same_ratio_ > 0.0) {
            std::snprintf(buf, sizeof buf, "least %.1fx (one thread each: %.1fx)", cairo_same_ratio_, cairo_one_ratio_);
            row(">= 10x faster than cairo, same threads (>= 1 ms)", cairo_same_ratio_ >= kGoalCairoRatio, buf);
        }
        if (program_.ok) {
            std::snprintf(buf, sizeof buf, "%.3f ms a frame (a box changed: %.3f ms)", present_same_ms_,
                          present_box_ms_);
            row("present <= 0.6 ms (a screen left alone)", present_same_ms_ <= kGoalPresentMs, buf);
            std::snprintf(buf, sizeof buf, "%.3f ms", present_all_ms_);
            row("present <= 0.6 ms (a frame changed everywhere)", present_all_ms_ <= kGoalPresentMs, buf);
            std::snprintf(buf, sizeof buf, "%.1f %%", program_.idle_menu);
            row("idle menu <= 10 % of a core", program_.idle_menu <= kGoalIdleCpuPercent, buf);
            std::snprintf(buf, sizeof buf, "%.1f ms (without a session bus: %.1f ms)", program_.launch_ms,
                          launch_no_bus_ms_);
            row("launch to the first menu frame <= 120 ms", program_.launch_ms <= kGoalLaunchMs, buf);
            std::snprintf(buf, sizeof buf, "%.1f MB", program_.rss_quiz);
            row("resident memory in a quiz <= 120 MB", program_.quiz_reached && program_.rss_quiz <= kGoalQuizRssMB, buf);
        }
        if (left_alone_.ok) {
            std::snprintf(buf, sizeof buf, "menu %.2f, quiz %.2f, term editor %.2f %%", left_alone_.menu,
                          left_alone_.quiz, left_alone_.editor);
            row("screens left alone <= 2 % of a core",
                std::max({left_alone_.menu, left_alone_.quiz, left_alone_.editor}) <= 2.0 && left_alone_.quiz >= 0.0 &&
                    left_alone_.editor >= 0.0,
                buf);
            std::snprintf(buf, sizeof buf, "%.2f %%", left_alone_.hidden);
            row("hidden window <= 0.5 % of a core", left_alone_.hidden >= 0.0 && left_alone_.hidden <= 0.5, buf);
        }
        if (peak_4k_quiz_ >= 0.0 || peak_4k_editor_ >= 0.0) {
            std::snprintf(buf, sizeof buf, "quiz %.1f MB, term editor %.1f MB", peak_4k_quiz_, peak_4k_editor_);
            row("peak memory at 3840 x 2160 <= 160 MB",
                peak_4k_quiz_ >= 0.0 && peak_4k_editor_ >= 0.0 && std::max(peak_4k_quiz_, peak_4k_editor_) <= 160.0, buf);
        }
        for (const auto& [label, pan] : {std::pair{"panning the quiz: 60 fps, none dropped", &pan_quiz_},
                                         std::pair{"panning the term editor: 60 fps, none dropped", &pan_editor_}}) {
            if (!*pan) continue;
            std::snprintf(buf, sizeof buf, "%.1f frames a second, %d dropped", (*pan)->fps, (*pan)->dropped);
            row(label, (*pan)->fps >= 58.0 && (*pan)->dropped == 0, buf);
        }
        if (wheel_median_ms_ >= 0.0) {
            std::snprintf(buf, sizeof buf, "%.2f ms", wheel_median_ms_);
            row("wheel notch to its frame <= 5 ms (median)", wheel_median_ms_ <= 5.0, buf);
        }
    }

    const Options& o_;
    std::vector<double> scales_;
    std::vector<std::size_t> places_;
    Figures figures_;
    OffscreenWindow window_{kWindowWidth, kWindowHeight};
    TextRenderer text_;
    MapData high_;
    MapData medium_;
    MapData low_;
    Stats floor_;
    std::vector<double> floor_samples_;
    std::vector<double> floor_bursts_;
    std::uint32_t floor_shade_ = 0;
    Stats once_;
    std::vector<double> once_samples_;
    std::vector<double> once_bursts_;
    Surface final_picture_;  // what the pixel-once limit copies
    Stats empty_;
    std::vector<double> empty_samples_;
    std::vector<double> empty_bursts_;
    std::unique_ptr<Viewport> floor_view_;  // the empty frame's surfaces, the same for every burst
    double bandwidth_write_1_ = 0.0;
    double bandwidth_write_n_ = 0.0;
    double bandwidth_copy_n_ = 0.0;
    long peak_kb_ = 0;
    std::uintmax_t json_bytes_ = 0;
    double load_s_ = 0.0;
    double load_mbps_ = 0.0;
    double peak_mb_ = 0.0;
    double save_line_s_ = 0.0;
    double worst_median_ratio_ = 0.0;
    double worst_p99_ratio_ = 0.0;
    double worst_p99_ms_ = 0.0;
    double cairo_worst_ratio_ = 0.0;
    double cairo_features_ratio_ = 0.0;
    double cairo_same_ratio_ = 0.0;  // like for like, views with cairo at >= 1 ms
    double cairo_one_ratio_ = 0.0;
    BandPool one_thread_{1};
    Coverage areas_;  // the users' areas of the peer reference's editor frames
    ProgramFigures program_;
    struct LeftAlone {
        bool ok = false;
        double menu = -1.0, quiz = -1.0, editor = -1.0, hidden = -1.0;  // -1: not reached
    } left_alone_;
    double wheel_median_ms_ = -1.0;
    double peak_4k_quiz_ = -1.0;
    double peak_4k_editor_ = -1.0;
    std::optional<Pan> pan_quiz_, pan_editor_;
    double launch_no_bus_ms_ = 0.0;
    double present_same_ms_ = 0.0;
    double present_box_ms_ = 0.0;
    double present_all_ms_ = 0.0;
};

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: geoquiz_bench [--maps DIR] [--frames N] [--smoke]\n"
                 "  --maps DIR   the maps directory to measure (default ./maps); nothing is written into it\n"
                 "  --frames N   frames per view (default 200)\n"
                 "  --smoke      a quick run: few frames, two views per scale\n"
                 "  --view PLACE:SCALE  only the floor and the frames at one view, e.g. europe:13.72 (profiling)\n"
                 "  --dump DIR   the window after each view's frames as DIR/<screen>_<place>_<scale>.bmp\n"
                 "  --program    only the real program (launch, presents, idle processor, memory) and the present\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool frames_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--maps" && i + 1 < argc) {
            o.maps = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || n < 1 || n > 1000000) {
                std::fprintf(stderr, "geoquiz_bench: --frames takes a whole number from 1 up\n");
                return 64;
            }
            o.frames = static_cast<int>(n);
            frames_given = true;
        } else if (arg == "--smoke") {
            o.smoke = true;
        } else if (arg == "--view" && i + 1 < argc) {
            const std::string_view v = argv[++i];
            const std::size_t colon = v.find(':');
            if (colon == std::string_view::npos) {
                std::fprintf(stderr, "geoquiz_bench: --view takes PLACE:SCALE, e.g. europe:13.72\n");
                return 64;
            }
            o.view_place = v.substr(0, colon);
            o.view_scale = v.substr(colon + 1);
        } else if (arg == "--dump" && i + 1 < argc) {
            o.dump = argv[++i];
        } else if (arg == "--load-only") {
            o.load_only = true;
        } else if (arg == "--program") {
            o.program_only = true;
        } else if (arg == "--present-only") {
            o.present_only = true;
        } else if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "geoquiz_bench: unknown argument %s\n", argv[i]);
            usage(stderr);
            return 64;
        }
    }
    if (o.smoke && !frames_given) o.frames = 3;

    try {
        if (o.load_only) return run_load_only(o);
        if (o.present_only) return run_present_only(o.frames);

        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const SdlSession session;
        Bench bench(o);
        return bench.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "geoquiz_bench: %s\n", e.what());
        return 1;
    }
}
