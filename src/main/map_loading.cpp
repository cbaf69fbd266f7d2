#include "main/map_loading.hpp"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <system_error>
#include <utility>

#include "mapdata/warnings.hpp"

namespace {

// Where the warnings of the current thread are held; none: they are said.
thread_local std::vector<std::string>* held_warnings = nullptr;

void hold_or_say(std::string_view message) {
    if (held_warnings != nullptr) {
        held_warnings->emplace_back(message);
        return;
    }
    warn_on_stderr(message);
}

}  // namespace

HeldWarnings::HeldWarnings(std::vector<std::string>& into) : outer_(held_warnings) { held_warnings = &into; }

HeldWarnings::~HeldWarnings() { held_warnings = outer_; }

MapLoading::MapLoading(const std::filesystem::path& maps_dir) {
    set_warning_sink(hold_or_say);
    struct File {
        std::size_t level;
        Kind kind;
        std::filesystem::path path;
        std::uintmax_t size;
    };
    std::vector<File> order;
    for (std::size_t l = 0; l < kLevelsHighFirst.size(); ++l) {
        for (Kind kind : kAllKinds) {
            std::filesystem::path path = map_file_path(maps_dir, kLevelsHighFirst[l], kind);
            std::error_code ec;
            const std::uintmax_t size = std::filesystem::file_size(path, ec);
            order.push_back({l, kind, std::move(path), ec ? std::uintmax_t{0} : size});
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const File& a, const File& b) { return a.size > b.size; });
    for (File& file : order) {
        FileLoad& f = files_[file.level][static_cast<std::size_t>(file.kind)];
        f.map = std::async(std::launch::async, [&f, kind = file.kind, path = std::move(file.path)] {
            const HeldWarnings held(f.warnings);
            return load_kind_map(path, kind);
        });
    }
}

MapLoading::~MapLoading() {
    for (auto& level : files_)
        for (FileLoad& f : level)
            if (f.map.valid()) f.map.wait();
    set_warning_sink({});
}

bool MapLoading::ready() const {
    for (const auto& level : files_)
        for (const FileLoad& f : level)
            if (f.map.valid() && f.map.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    return true;
}

void MapLoading::finish(const std::array<MapData*, 3>& levels) {
    for (auto& level : files_)
        for (FileLoad& f : level) f.map.wait();
    set_warning_sink({});
    for (std::size_t l = 0; l < files_.size(); ++l) {
        for (Kind kind : kAllKinds) {
            FileLoad& f = files_[l][static_cast<std::size_t>(kind)];
            for (const std::string& w : f.warnings) warn(w);
            levels[l]->replace(kind, f.map.get());
        }
    }
}
