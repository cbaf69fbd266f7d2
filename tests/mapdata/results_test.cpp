// The results file: reading, appending while keeping what the reader does not know, refusing
// what is not a results file, and the last and best result of a set.

#include <gtest/gtest.h>

#include <filesystem>

#include "mapdata/json_io.hpp"
#include "mapdata/results.hpp"
#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ResultsFile, NoFileHoldsNoResultsAndTheFirstAppendCreatesIt) {
    TempDir dir;
    EXPECT_TRUE(read_results(dir.path()).empty());
    EXPECT_FALSE(fs::exists(dir / "results.json")) << "reading writes nothing";
    const TestRecord r{"2024-06-07T10:20:30", "Řeky", 8, {"Labe", "Odra"}};
    append_result(dir.path(), r);
    EXPECT_EQ(read_test_file(dir / "results.json"),
              R"({"results": [{"time": "2024-06-07T10:20:30", "set": "\u0158eky", "right": 8, "wrong": ["Labe", "Odra"]}]})");
    EXPECT_EQ(read_results(dir.path()), std::vector<TestRecord>{r});
}

TEST(ResultsFile, AppendKeepsMembersItDoesNotKnow) {
    TempDir dir;
    write_test_file(dir / "results.json",
                    R"({"note": "od paní učitelky", "results": [{"time": "t", "set": "S", "right": 2, "wrong": [], "extra": [1, 2.5]}]})");
    append_result(dir.path(), TestRecord{"u", "S", 3, {}});
    EXPECT_EQ(read_test_file(dir / "results.json"),
              R"({"note": "od pan\u00ed u\u010ditelky", "results": [{"time": "t", "set": "S", "right": 2, "wrong": [], )"
              R"("extra": [1, 2.5]}, {"time": "u", "set": "S", "right": 3, "wrong": []}]})");
}

TEST(ResultsFile, WhatIsNoResultsFileIsRefusedAndLeftAsItIs) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"an array", "[]"},
        {"results not a list", R"({"results": {}})"},
        {"a record that is a text", R"({"results": ["7 / 10"]})"},
        {"time a number", R"({"results": [{"time": 5, "set": "S", "right": 2, "wrong": []}]})"},
        {"right a fraction", R"({"results": [{"time": "t", "set": "S", "right": 2.0, "wrong": []}]})"},
        {"right below zero", R"({"results": [{"time": "t", "set": "S", "right": -1, "wrong": []}]})"},
        {"wrong without names", R"({"results": [{"time": "t", "set": "S", "right": 2, "wrong": [3]}]})"},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        write_test_file(dir / "results.json", content);
        EXPECT_THROW(read_results(dir.path()), DataError);
        EXPECT_THROW(append_result(dir.path(), TestRecord{"t", "S", 1, {}}), DataError);
        EXPECT_EQ(read_test_file(dir / "results.json"), content);
    }

    TempDir dir;
    fs::create_directories(dir / "results.json");
    EXPECT_THROW(read_results(dir.path()), DataError) << "a directory in its place";
    EXPECT_THROW(append_result(dir.path(), TestRecord{"t", "S", 1, {}}), DataError);
    EXPECT_TRUE(fs::is_directory(dir / "results.json"));
}

TEST(ResultsFile, LastAndBestOfASet) {
    const std::vector<TestRecord> records{{"1", "A", 4, {}}, {"2", "B", 10, {}}, {"3", "A", 7, {}},
                                          {"4", "A", 7, {}}, {"5", "A", 2, {}}};
    const SetHistory a = history_of(records, "A");
    ASSERT_TRUE(a.last && a.best);
    EXPECT_EQ(a.last->time, "5");
    EXPECT_EQ(a.best->time, "3") << "the earliest of the best";
    const SetHistory none = history_of(records, "C");
    EXPECT_FALSE(none.last);
    EXPECT_FALSE(none.best);
}

}  // namespace
