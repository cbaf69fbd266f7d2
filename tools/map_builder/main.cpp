// map_builder [--force] [--npm DIR] [--tzdata DIR] SOURCE_DIR OUT_DIR
// Builds the world map, the catalogue and the starter quiz sets into OUT_DIR (normally "maps").

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "map_builder/output.hpp"

namespace {

void usage(std::ostream& out) {
    out << "usage: map_builder [--force] [--npm NODE_MODULES] [--tzdata DIR] SOURCE_DIR OUT_DIR\n"
           "  SOURCE_DIR    the Natural Earth layers (ne_*.geojson.gz)\n"
           "  OUT_DIR       the maps directory to create\n"
           "  --npm DIR     node_modules with world-atlas, world-countries and cldr-dates-full\n"
           "                (default: " GEOQUIZ_DEFAULT_NPM ")\n"
           "  --tzdata DIR  the tz database tables (default /usr/share/zoneinfo)\n"
           "  --force       replace an existing OUT_DIR; your own quiz sets and terms are kept\n";
}

}  // namespace

int main(int argc, char** argv) {
    SourcePaths paths;
    RunOptions options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--force") {
            options.force = true;
        } else if ((arg == "--npm" || arg == "--tzdata") && i + 1 < argc) {
            (arg == "--npm" ? paths.npm : paths.tzdata) = argv[++i];
        } else if (arg == "-h" || arg == "--help") {
            usage(std::cout);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "map_builder: unknown option " << arg << "\n";
            usage(std::cerr);
            return 64;
        } else {
            positional.emplace_back(arg);
        }
    }
    if (positional.size() != 2) {
        usage(std::cerr);
        return 64;
    }
    paths.naturalearth = positional[0];
    if (paths.npm.empty()) paths.npm = GEOQUIZ_DEFAULT_NPM;
    return run_builder(paths, positional[1], options, std::cout, std::cerr);
}
