#pragma once
// The results file "maps/results.json": one record per graded test, in the compact text form,
//
//   {"results": [{"time": "2024-06-07T14:03:12", "set": "Evropa", "right": 7, "wrong": ["Praha", ...]}, ...]}
//
// time: local date and time of the grading (ISO 8601, no zone); set: the set's name as the menu
// shows it; right: right answers out of ten; wrong: the names of the places answered wrongly or
// not at all, in row order. Records stay in the order they were written; members of the file or
// of a record that these do not name are kept as they are.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct TestRecord {
    std::string time;
    std::string set;
    int right = 0;
    std::vector<std::string> wrong;
    friend bool operator==(const TestRecord&, const TestRecord&) = default;
};

std::filesystem::path results_path(const std::filesystem::path& maps_dir);

// Every record of the file, in file order; no file: none. Throws DataError naming the file when
// it cannot be read or does not hold results.
std::vector<TestRecord> read_results(const std::filesystem::path& maps_dir);

// Adds one record at the end of the file, creating it when there is none: the whole
// read-modify-write of the file happens here. Throws DataError when the file there cannot be read
// or does not hold results (it is then left as it is), WriteError when the write is refused.
void append_result(const std::filesystem::path& maps_dir, const TestRecord& record);

// The last and the best record of a set among `records` (the best: the most right answers, the
// earliest of equals); absent when the set has none.
struct SetHistory {
    std::optional<TestRecord> last;
    std::optional<TestRecord> best;
};
SetHistory history_of(const std::vector<TestRecord>& records, const std::string& set);
