// The desktop geography quiz: opens the window, loads the map and runs the frame loop.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "main/app.hpp"
#include "mapdata/json_io.hpp"
#include "mapdata/map_data.hpp"
#include "mapdata/storage.hpp"
#include "mapdata/warnings.hpp"
#include "platform/sdl_platform.hpp"
#include "platform/text.hpp"

namespace {

constexpr int kWindowMargin = 160;
constexpr const char* kCaption = "Zeměpisný kvíz";
constexpr const char* kMapsDir = "maps";

// The warnings of the file that the current thread loads, given out once the window is up.
thread_local std::vector<std::string>* file_warnings = nullptr;

// One map file being read on a thread of its own, with the warnings it gave.
struct FileLoad {
    std::vector<std::string> warnings;
    std::future<std::shared_ptr<const KindMap>> map;
};

}  // namespace

int main(int, char**) {
    try {
        // A save cut short by a crash is completed, and its leftovers removed, before anything is read.
        recover_maps_dir(kMapsDir);

        // The fifteen map files load on threads of their own while SDL starts and the window
        // opens; their warnings are kept and given out afterwards.
        set_warning_sink([](std::string_view message) {
            if (file_warnings != nullptr) {
                file_warnings->emplace_back(message);
                return;
            }
            std::fprintf(stderr, "geoquiz: %.*s\n", static_cast<int>(message.size()), message.data());
        });
        std::array<std::array<FileLoad, kAllKinds.size()>, kLevelsHighFirst.size()> files;
        // The start waits for the largest file: the largest ones start first.
        std::vector<std::pair<std::size_t, Kind>> order;
        std::vector<std::uintmax_t> sizes;
        for (std::size_t l = 0; l < kLevelsHighFirst.size(); ++l)
            for (Kind kind : kAllKinds) order.emplace_back(l, kind);
        const auto size_of = [](const std::pair<std::size_t, Kind>& file) {
            std::error_code ec;
            const std::uintmax_t size =
                std::filesystem::file_size(map_file_path(kMapsDir, kLevelsHighFirst[file.first], file.second), ec);
            return ec ? std::uintmax_t{0} : size;
        };
        for (const auto& file : order) sizes.push_back(size_of(file));
        std::vector<std::size_t> by_size(order.size());
        for (std::size_t i = 0; i < by_size.size(); ++i) by_size[i] = i;
        std::stable_sort(by_size.begin(), by_size.end(),
                         [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
        for (std::size_t i : by_size) {
            const auto [l, kind] = order[i];
            FileLoad& f = files[l][static_cast<std::size_t>(kind)];
            f.map = std::async(std::launch::async, [&f, kind, path = map_file_path(kMapsDir, kLevelsHighFirst[l], kind)] {
                file_warnings = &f.warnings;
                return load_kind_map(path, kind);
            });
        }

        SdlSession session;
        const DisplaySize desktop = desktop_size();
        SdlWindow window(kCaption, std::max(desktop.width - kWindowMargin, 320),
                         std::max(desktop.height - kWindowMargin, 240));
        FrameClock clock(60);
        SdlInput input;
        EventSource events;
        TextRenderer text;
        ScreenEnv env{window, input, text, kMapsDir};

        MapData map_data_h;
        MapData map_data_m;
        MapData map_data_s;
        // The screens are made while the map files load (they read the sets and the catalogue,
        // not the map); what they report waits for the map files' warnings and faults, as when
        // they were made afterwards, and goes unsaid when a map file fails.
        std::unique_ptr<App> app;
        std::optional<std::string> app_fault;
        std::vector<std::string> app_warnings;
        file_warnings = &app_warnings;
        try {
            app = std::make_unique<App>(env, map_data_h, map_data_m, map_data_s, Rng(std::random_device{}()));
        } catch (const DataError& e) {
            app_fault = e.what();
        }
        file_warnings = nullptr;

        // Waits for the map files, gives out their warnings and faults as when they loaded one
        // after another (High, Medium, Low; each in the order of the kinds), up to the first file
        // that fails, then the screens' warnings. False when a file failed (its message shown).
        bool maps_loaded = false;
        const auto finish_loading = [&]() -> bool {
            try {
                for (auto& level : files)
                    for (FileLoad& f : level) f.map.wait();
                set_warning_sink({});
                std::array<MapData*, 3> levels{&map_data_h, &map_data_m, &map_data_s};
                for (std::size_t l = 0; l < files.size(); ++l) {
                    for (Kind kind : kAllKinds) {
                        FileLoad& f = files[l][static_cast<std::size_t>(kind)];
                        for (const std::string& w : f.warnings) warn(w);
                        levels[l]->replace(kind, f.map.get());
                    }
                }
            } catch (const DataError& e) {
                show_error(kCaption, std::string("Mapová data nelze načíst.\n") + e.what(), window.sdl());
                return false;
            }
            for (const std::string& w : app_warnings) warn(w);
            maps_loaded = true;
            return true;
        };
        const auto all_loaded = [&] {
            for (auto& level : files)
                for (FileLoad& f : level)
                    if (f.map.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
            return true;
        };
        if (app_fault) {
            if (!finish_loading()) return 1;
            show_error(kCaption, std::string("Seznam pojmů nelze načíst.\n") + *app_fault, window.sdl());
            return 1;
        }
        // The menu shows while the map files still load; a screen that shows the map waits for
        // them before it is made.
        struct LoadingFailed {};
        app->set_map_wait([&] {
            if (!maps_loaded && !finish_loading()) throw LoadingFailed{};
        });

        try {
            bool running = true;
            while (running) {
                running = app->frame(events.poll(input));
                window.present();
                if (!maps_loaded && all_loaded() && !finish_loading()) return 1;
                clock.wait();
            }
        } catch (const LoadingFailed&) {
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        show_error(kCaption, std::string("Neočekávaná chyba: ") + e.what());
        return 1;
    }
}
