// Throughput check of the map-file path (not a unit test): generates synthetic rivers.json files
// in the map-file form under a scratch directory, then times load_kind_map and
// save_record_to_levels. Usage: mapdata_throughput [scratch_dir] [high_megabytes] [keep]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "mapdata/json_io.hpp"
#include "mapdata/map_data.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// About `megabytes` of lines: features of a few parts, each a wandering polyline.
std::string synthetic_rivers(double megabytes, unsigned seed) {
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> start(-180.0, 180.0);
    std::normal_distribution<double> step(0.0, 0.01);
    JsonValue::Object features;
    std::size_t estimate = 0;
    const auto target = static_cast<std::size_t>(megabytes * 1e6);
    for (int feature = 0; estimate < target; ++feature) {
        JsonValue::Array parts;
        for (int p = 0; p < 3; ++p) {
            JsonValue::Array points;
            double x = start(generator);
            double y = start(generator) / 2.0;
            double min_x = x, min_y = y, max_x = x, max_y = y;
            for (int i = 0; i < 100; ++i) {
                points.push_back(JsonValue(JsonValue::Array{x, y}));
                min_x = std::min(min_x, x), max_x = std::max(max_x, x);
                min_y = std::min(min_y, y), max_y = std::max(max_y, y);
                x += step(generator);
                y += step(generator);
            }
            estimate += 100 * 134;  // bytes of a point in the indented form
            parts.push_back(JsonValue(JsonValue::Object{
                {"points", JsonValue(std::move(points))},
                {"bbox", JsonValue(JsonValue::Array{min_x, min_y, max_x, max_y})}}));
        }
        features.emplace_back("river " + std::to_string(feature),
                              JsonValue(JsonValue::Object{{"geometry", JsonValue(std::move(parts))}}));
    }
    return to_map_file_text(JsonValue(std::move(features)));
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path scratch = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "geoquiz-throughput";
    const double high_mb = argc > 2 ? std::atof(argv[2]) : 50.0;
    const std::pair<std::string_view, double> levels[] = {
        {kHighLevel, high_mb}, {kMediumLevel, high_mb / 4}, {kLowLevel, high_mb / 16}};

    std::size_t total_bytes = 0;
    for (const auto& [level, mb] : levels) {
        fs::create_directories(scratch / level);
        const std::string text = synthetic_rivers(mb, 7);
        write_file_atomically(map_file_path(scratch, level, Kind::Lines), text);
        total_bytes += text.size();
        std::printf("%-15s rivers.json %.1f MB\n", std::string(level).c_str(), text.size() / 1e6);
    }

    for (int round = 0; round < 3; ++round) {
        auto start = Clock::now();
        std::size_t features = 0;
        for (const auto& [level, mb] : levels) features += load_kind_map(map_file_path(scratch, level, Kind::Lines), Kind::Lines)->size();
        const double load = seconds_since(start);
        std::printf("load_kind_map, three levels: %.3f s, %.0f MB/s, %zu features\n", load, total_bytes / 1e6 / load,
                    features);
    }

    const JsonValue record = line_record({{1.5, 2.5}, {3.25, -4.0}, {5.0, 6.125}});
    for (int round = 0; round < 3; ++round) {
        auto start = Clock::now();
        save_record_to_levels(scratch, Kind::Lines, "Nov\xc3\xa1 \xc5\x99\x65ka " + std::to_string(round), record);
        std::printf("save_record_to_levels, three levels: %.3f s\n", seconds_since(start));
    }

    // The steps of a save, on the High file alone.
    const fs::path high = map_file_path(scratch, kHighLevel, Kind::Lines);
    auto start = Clock::now();
    const std::string text = read_file(high);
    const double t_read = seconds_since(start);
    start = Clock::now();
    JsonValue document = parse_json(text);
    const double t_parse = seconds_since(start);
    start = Clock::now();
    const std::string out = to_map_file_text(document);
    const double t_write = seconds_since(start);
    start = Clock::now();
    write_file_atomically(high, out);
    const double t_store = seconds_since(start);
    std::printf("High alone (%.1f MB): read %.3f s, parse to JsonValue %.3f s, map-file text %.3f s, "
                "atomic write %.3f s, unchanged: %s\n",
                text.size() / 1e6, t_read, t_parse, t_write, t_store, out == text ? "yes" : "NO");

    if (!(argc > 3 && std::string_view(argv[3]) == "keep")) fs::remove_all(scratch);
    return out == text ? 0 : 1;
}
