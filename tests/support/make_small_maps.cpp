// Writes the small test map into the directory given as the only argument.
#include <cstdio>
#include <exception>

#include "support/small_maps.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_small_maps MAPS_DIR\n");
        return 2;
    }
    try {
        write_small_maps(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_small_maps: %s\n", e.what());
        return 1;
    }
    return 0;
}
