// The desktop geography quiz: opens the window, loads the map and runs the frame loop.

#include <SDL.h>

#include <array>
#include <cstdio>
#include <exception>
#include <future>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "main/app.hpp"
#include "mapdata/json_io.hpp"
#include "mapdata/map_data.hpp"
#include "mapdata/warnings.hpp"
#include "platform/sdl_platform.hpp"
#include "platform/text.hpp"

namespace {

constexpr int kWindowMargin = 160;
constexpr const char* kCaption = "Zeměpisný kvíz";

// The warnings of the level that the current thread loads, given out once the window is up.
thread_local std::vector<std::string>* level_warnings = nullptr;

}  // namespace

int main(int, char**) {
    try {
        // The three levels load on their own threads while SDL starts and the window opens; their
        // warnings are kept and given out afterwards, High's, Medium's, Low's, as before.
        std::array<std::vector<std::string>, 3> warnings;
        set_warning_sink([](std::string_view message) {
            if (level_warnings != nullptr) {
                level_warnings->emplace_back(message);
                return;
            }
            std::fprintf(stderr, "geoquiz: %.*s\n", static_cast<int>(message.size()), message.data());
        });
        const auto load = [](std::string_view level, std::vector<std::string>& kept) {
            return std::async(std::launch::async, [level, &kept] {
                level_warnings = &kept;
                MapData data;
                load_data(level, ChangeFlags::all(), data, "maps");
                return data;
            });
        };
        std::future<MapData> high = load(kHighLevel, warnings[0]);
        std::future<MapData> medium = load(kMediumLevel, warnings[1]);
        std::future<MapData> low = load(kLowLevel, warnings[2]);

        SdlSession session;
        const DisplaySize desktop = desktop_size();
        SdlWindow window(kCaption, std::max(desktop.width - kWindowMargin, 320),
                         std::max(desktop.height - kWindowMargin, 240));
        FrameClock clock(60);
        SdlInput input;
        EventSource events;
        TextRenderer text;
        ScreenEnv env{window, input, text, "maps"};

        MapData map_data_h;
        MapData map_data_m;
        MapData map_data_s;
        try {
            // Warnings and faults as when the levels loaded one after another: High's, then
            // Medium's, then Low's, up to the first level that fails.
            std::array<std::future<MapData>*, 3> futures{&high, &medium, &low};
            std::array<MapData*, 3> levels{&map_data_h, &map_data_m, &map_data_s};
            for (std::future<MapData>* f : futures) f->wait();
            set_warning_sink({});
            for (std::size_t i = 0; i < futures.size(); ++i) {
                for (const std::string& w : warnings[i]) warn(w);
                *levels[i] = futures[i]->get();
            }
        } catch (const DataError& e) {
            show_error(kCaption, std::string("Mapová data nelze načíst.\n") + e.what(), window.sdl());
            return 1;
        }

        std::unique_ptr<App> app;
        try {
            app = std::make_unique<App>(env, map_data_h, map_data_m, map_data_s, Rng(std::random_device{}()));
        } catch (const DataError& e) {
            show_error(kCaption, std::string("Seznam pojmů nelze načíst.\n") + e.what(), window.sdl());
            return 1;
        }

        bool running = true;
        while (running) {
            running = app->frame(events.poll(input));
            window.present();
            clock.wait();
        }
        return 0;
    } catch (const std::exception& e) {
        show_error(kCaption, std::string("Neočekávaná chyba: ") + e.what());
        return 1;
    }
}
