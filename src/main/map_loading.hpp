#pragma once
// The fifteen map files read on threads of their own while the window opens and the menu shows.
// What the files warn of is held and given out afterwards in the order of a load one file after
// another, so that messages read the same as when the program loaded first and opened later.

#include <array>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "mapdata/map_data.hpp"

// Warnings given on the current thread while it lives go to `into` instead of standard error
// (needs a MapLoading alive, which routes them).
class HeldWarnings {
public:
    explicit HeldWarnings(std::vector<std::string>& into);
    ~HeldWarnings();
    HeldWarnings(const HeldWarnings&) = delete;
    HeldWarnings& operator=(const HeldWarnings&) = delete;

private:
    std::vector<std::string>* outer_;
};

class MapLoading {
public:
    // Starts reading every map file of `maps_dir`, the largest first (the start waits for it).
    explicit MapLoading(const std::filesystem::path& maps_dir);
    ~MapLoading();  // waits for the threads
    MapLoading(const MapLoading&) = delete;
    MapLoading& operator=(const MapLoading&) = delete;

    // Every file read or failed.
    [[nodiscard]] bool ready() const;
    // Waits for every file, then, level by level (High, Medium, Low) and kind by kind, gives out a
    // file's warnings and puts its map into `levels`, up to the first file that fails: its
    // DataError is thrown. Warnings are said directly from then on. Call it once.
    void finish(const std::array<MapData*, 3>& levels);

private:
    struct FileLoad {
        std::vector<std::string> warnings;
        std::future<std::shared_ptr<const KindMap>> map;
    };
    std::array<std::array<FileLoad, kAllKinds.size()>, kLevelsHighFirst.size()> files_;
};
