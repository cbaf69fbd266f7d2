// The desktop geography quiz: opens the window, loads the map and runs the frame loop.

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <random>
#include <string>

#include "main/app.hpp"
#include "mapdata/json_io.hpp"
#include "mapdata/map_data.hpp"
#include "mapdata/storage.hpp"
#include "platform/sdl_platform.hpp"
#include "platform/text.hpp"

namespace {

constexpr int kWindowMargin = 160;
constexpr const char* kCaption = "Zeměpisný kvíz";

}  // namespace

int main(int, char**) {
    try {
        SdlSession session;
        const DisplaySize desktop = desktop_size();
        SdlWindow window(kCaption, std::max(desktop.width - kWindowMargin, 320),
                         std::max(desktop.height - kWindowMargin, 240));
        FrameClock clock(60);
        SdlInput input;
        EventSource events;
        TextRenderer text;
        ScreenEnv env{window, input, text, "maps"};

        // A save cut short by a crash is completed, and its leftovers removed, before anything is read.
        recover_maps_dir(env.maps_dir);

        MapData map_data_h;
        MapData map_data_m;
        MapData map_data_s;
        try {
            load_data(kHighLevel, ChangeFlags::all(), map_data_h, env.maps_dir);
            load_data(kMediumLevel, ChangeFlags::all(), map_data_m, env.maps_dir);
            load_data(kLowLevel, ChangeFlags::all(), map_data_s, env.maps_dir);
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
