// map_refresh: a user's copy of the maps brought onto a newer generated map, and the check of a copy.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <algorithm>
#include <map>
#include <optional>
#include <thread>
#include <sstream>

#include "map_builder/output.hpp"
#include "map_builder/refresh.hpp"
#include "mapdata/json_io.hpp"
#include "mapdata/map_data.hpp"
#include "mapdata/results.hpp"
#include "mapdata/set_actions.hpp"
#include "mapdata/storage.hpp"
#include "mapdata/term_lists.hpp"
#include "support/test_support.hpp"
#include "tools/builder_fixture.hpp"

namespace fs = std::filesystem;

namespace {

// The builder's map of the fixture (the "installed" one) and a user's copy of it.
class Refresh : public ::testing::Test {
protected:
    void SetUp() override {
        const SourcePaths paths = write_builder_fixture(dir / "sources");
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(run_builder(paths, bundled, {}, out, err), 0) << err.str();
        fs::create_directories(user.parent_path());
        fs::copy(bundled, user, fs::copy_options::recursive);
    }
    int refresh(const fs::path& from, const fs::path& onto) {
        out.str("");
        err.str("");
        return run_refresh(from, onto, out, err);
    }

    TempDir dir;
    fs::path bundled = dir / "bundled";
    fs::path user = dir / "user" / "maps";
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(Refresh, UnchangedOrMissingCopyBecomesTheBundledMapByteForByte) {
    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    EXPECT_EQ(tree_of(user), tree_of(bundled)) << "the map read back writes the same bytes";
    const fs::path fresh = dir / "fresh" / "maps";
    fs::create_directories(fresh.parent_path());
    ASSERT_EQ(refresh(bundled, fresh), 0) << err.str();
    EXPECT_EQ(tree_of(fresh), tree_of(bundled));
    EXPECT_EQ(std::distance(fs::directory_iterator(user.parent_path()), fs::directory_iterator()), 1)
        << "no staging or retired directory left beside the copy";
}

// The kept test results are the user's history: a refresh (and so a forced rebuild) carries them
// over byte for byte, also when the program could not read them.
TEST_F(Refresh, TestResultsAreCarriedOverAsTheyAre) {
    for (const std::string& text :
         {std::string(R"({"results": [{"time": "2026-12-24T10:00:00", "set": "Evropa", "right": 7, "wrong": ["Praha"]}]})"),
          std::string(R"({"results": [{"time": )")}) {
        SCOPED_TRACE(text);
        write_test_file(results_path(user), text);
        ASSERT_EQ(refresh(bundled, user), 0) << err.str();
        EXPECT_EQ(read_test_file(results_path(user)), text);
    }
    fs::remove(results_path(user));
    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    EXPECT_FALSE(fs::exists(results_path(user))) << "no results file is made up";
}

// A name an older map had and the newer one renamed ("Sozh" -> "Sož") is no user's term: the
// newer map lists it beside itself, and a refresh from the installed maps drops it; a user's own
// term of another name stays.
TEST_F(Refresh, NamesTheOlderMapMadeAreNotKeptAsTheUsers) {
    save_record_to_levels(user, Kind::Lines, "Stará řeka", line_record({{15, 50}, {15.2, 50.3}}));
    append_to_catalogue(user, Kind::Lines, "Stará řeka");
    save_record_to_levels(user, Kind::Lines, "Potok", line_record({{16, 50}, {16.2, 50.3}}));
    append_to_catalogue(user, Kind::Lines, "Potok");
    write_test_file(bundled / ".geoquiz-former-names", R"({"lines": ["Stará řeka"]})");

    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    TermLists catalogue = read_catalogue(user);
    const TermLists::List& rivers = catalogue.list(Kind::Lines);
    EXPECT_EQ(std::count(rivers.begin(), rivers.end(), "Stará řeka"), 0);
    EXPECT_EQ(std::count(rivers.begin(), rivers.end(), "Potok"), 1);
    EXPECT_FALSE(load_data(kHighLevel, user)[Kind::Lines].contains("Stará řeka"));
    const JsonValue record = read_json_file(user / ".geoquiz-former-names");
    ASSERT_NE(record.find("lines"), nullptr) << "the record goes on to the next refresh";
    ASSERT_EQ(record.find("lines")->as_array().size(), 1u);
    EXPECT_EQ(record.find("lines")->as_array()[0].as_string(), "Stará řeka");

    // Without the record the older name would be taken for the user's.
    write_test_file(bundled / ".geoquiz-former-names", "{}");
    save_record_to_levels(user, Kind::Lines, "Stará řeka", line_record({{15, 50}, {15.2, 50.3}}));
    append_to_catalogue(user, Kind::Lines, "Stará řeka");
    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    TermLists kept = read_catalogue(user);
    EXPECT_EQ(std::count(kept.list(Kind::Lines).begin(), kept.list(Kind::Lines).end(), "Stará řeka"), 1);
}

TEST_F(Refresh, NewerMapKeepsTheUsersSetsTermsAndAreas) {
    // The user's own work, as the set editor and the term editor save it.
    const std::string user_set_text = R"({"Continent": "Doma", "items": {"points": ["Chata"], "lines": ["Potok"]}})";
    write_test_file(sets_dir(user) / "Moje místa.json", user_set_text);
    save_record_to_levels(user, Kind::Points, "Chata", point_record({15.5, 50.1}));
    append_to_catalogue(user, Kind::Points, "Chata");
    save_record_to_levels(user, Kind::Lines, "Potok", line_record({{15, 50}, {15.2, 50.3}}));
    append_to_catalogue(user, Kind::Lines, "Potok");
    save_record_to_levels(user, Kind::DrawnAreas, "Zahrada", area_record({{1, 1}, {2, 1}, {2, 2}}));
    append_to_catalogue(user, Kind::DrawnAreas, "Zahrada");

    // A newer installed map: one more country and one more starter set.
    save_record_to_levels(bundled, Kind::Polygons, "Nová země", area_record({{40, 40}, {41, 40}, {41, 41}}));
    append_to_catalogue(bundled, Kind::Polygons, "Nová země");
    LearningSet extra{"Svět", TermLists::empty_set_lists()};
    extra.items.list(Kind::Polygons) = {"Nová země"};
    write_learning_set(bundled, "Nová sada", extra);

    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    EXPECT_TRUE(err.str().empty()) << err.str();

    EXPECT_EQ(read_test_file(sets_dir(user) / "Moje místa.json"), user_set_text);
    EXPECT_EQ(read_test_file(sets_dir(user) / "Nová sada.json"), read_test_file(sets_dir(bundled) / "Nová sada.json"));
    for (std::string_view level : kLevelsHighFirst) {
        const MapData data = load_data(level, user);
        EXPECT_TRUE(data[Kind::Polygons].contains("Nová země")) << level;
        ASSERT_TRUE(data[Kind::Points].contains("Chata")) << level;
        EXPECT_EQ(data[Kind::Points].find("Chata")->point, (Point{15.5, 50.1})) << level;
        ASSERT_TRUE(data[Kind::Lines].contains("Potok")) << level;
        EXPECT_EQ(data[Kind::Lines].find("Potok")->geometry.at(0).points.size(), 2u) << level;
        EXPECT_TRUE(data[Kind::DrawnAreas].contains("Zahrada")) << level;
        EXPECT_EQ(read_test_file(map_file_path(user, level, Kind::Lakes)),
                  read_test_file(map_file_path(bundled, level, Kind::Lakes)))
            << "a file without the user's terms is the bundled one";
    }
    const TermLists catalogue = read_catalogue(user);
    const TermLists::List& countries = *catalogue.find(Kind::Polygons);
    EXPECT_EQ(countries.back(), "Nová země");
    EXPECT_EQ(catalogue.find(Kind::Points)->back(), "Chata");
    EXPECT_EQ(catalogue.find(Kind::Lines)->back(), "Potok");
    EXPECT_EQ(*catalogue.find(Kind::DrawnAreas), std::vector<std::string>{"Zahrada"});
    EXPECT_EQ(maps_fault(user), std::nullopt);

    // A second refresh onto the same map changes nothing.
    const auto once = tree_of(user);
    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    EXPECT_EQ(tree_of(user), once);
}

TEST_F(Refresh, FailureLeavesTheCopyAsItWas) {
    write_test_file(sets_dir(user) / "Moje.json", R"({"Continent": "", "items": {}})");
    const auto before = tree_of(user);

    struct Case {
        const char* what;
        fs::path broken;  // in a copy of the bundled map
        const char* text;
    };
    const Case cases[] = {
        {"a truncated map file", map_file_path("", kMediumLevel, Kind::Lines), "{\"Dunaj\": {\"geometry\": ["},
        {"a set file that is not JSON", "learning_sets/Evropa.json", "nic"},
    };
    for (const Case& c : cases) {
        const fs::path newer = dir / "newer";
        fs::remove_all(newer);
        fs::copy(bundled, newer, fs::copy_options::recursive);
        write_test_file(newer / c.broken, c.text);
        EXPECT_EQ(refresh(newer, user), 1) << c.what;
        EXPECT_NE(err.str().find(c.broken.filename().string()), std::string::npos) << c.what << ": " << err.str();
        EXPECT_EQ(tree_of(user), before) << c.what;
    }
    EXPECT_EQ(refresh(dir / "nowhere", user), 1);
    EXPECT_EQ(tree_of(user), before);

    const fs::path file = dir / "a file";
    write_test_file(file, "x");
    EXPECT_EQ(refresh(bundled, file), 1);
    EXPECT_EQ(read_test_file(file), "x");
}

TEST_F(Refresh, BrokenCopyIsRepairedKeepingTheUsersSets) {
    // A starter set that the half-written copy never got, a level file cut short, a set of the user's.
    write_learning_set(bundled, "Sousedé", {"Evropa", TermLists::empty_set_lists()});
    const std::string user_set_text = R"({"Continent": "", "items": {"polygons": ["Česko"]}})";
    write_test_file(sets_dir(user) / "Moje.json", user_set_text);
    write_test_file(map_file_path(user, kHighLevel, Kind::Polygons), "{\"Česko\": ");
    ASSERT_TRUE(maps_fault(user));

    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    EXPECT_EQ(maps_fault(user), std::nullopt);
    EXPECT_EQ(read_test_file(sets_dir(user) / "Moje.json"), user_set_text);
    EXPECT_EQ(read_test_file(map_file_path(user, kHighLevel, Kind::Polygons)),
              read_test_file(map_file_path(bundled, kHighLevel, Kind::Polygons)));
    EXPECT_TRUE(fs::exists(sets_dir(user) / "Sousedé.json"));
}

// A save of a window while a refresh runs: before, saves made between the refresh's read of the
// user's data and its swap went with the old copy. Now the refresh holds the lock of every save
// from its read to its swap: each save that said it was made is in the new copy.
TEST_F(Refresh, SavesMadeWhileARefreshRunsAreInTheNewCopy) {
    std::atomic<bool> stop{false};
    std::atomic<int> count{0};
    std::vector<std::string> saved;
    std::thread window([&] {
        LearningSet set{"Doma", TermLists::empty_set_lists()};
        for (int i = 0; !stop && i < 5000; ++i) {
            const std::string name = "Sada " + std::to_string(i);
            try {
                save_learning_set(user, name, set, std::chrono::milliseconds(3000));
                saved.push_back(name);
                ++count;
            } catch (const WriteError&) {
                // refused with a message: the user knows it is not saved
            }
        }
    });
    // Refreshes until 300 saves fell among them; a loaded machine gets up to a minute for that,
    // and a hundred saves interleaved with the refreshes still show a lost one.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int run = 0; run < 3 || (count < 300 && std::chrono::steady_clock::now() < give_up); ++run) {
        const int status = refresh(bundled, user);
        EXPECT_EQ(status, 0) << err.str();
        if (status != 0) break;
        // The window waits on the lock file of the copy the refresh retires and finds the new one
        // only then: a moment between the refreshes lets it in.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    window.join();
    ASSERT_GE(saved.size(), 100u);
    for (const std::string& name : saved) EXPECT_TRUE(fs::exists(sets_dir(user) / (name + ".json"))) << name;
}

// A window runs on the copy: the refresh is put off (status 3), nothing changes; a window that
// starts during a refresh waits for it.
TEST_F(Refresh, AnOpenWindowPutsTheRefreshOff) {
    save_record_to_levels(bundled, Kind::Polygons, "Nová země", area_record({{40, 40}, {41, 40}, {41, 41}}));
    {
        MapsInUse window(user, MapsInUse::Mode::Shared, std::chrono::milliseconds(0));
        ASSERT_TRUE(window.held());
        const auto before = tree_of(user);
        EXPECT_EQ(refresh(bundled, user), kMapsInUse);
        EXPECT_NE(err.str().find("používá otevřené okno kvízu"), std::string::npos) << err.str();
        EXPECT_EQ(tree_of(user), before);
    }
    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    EXPECT_TRUE(load_data(kHighLevel, user)[Kind::Polygons].contains("Nová země"));
}

// A set saved over a starter's name (the only way to change a starter) or under the name of a
// starter that the new map adds was dropped by the refresh; now it is kept as "<name> (vlastní)"
// and said so, while an unchanged starter is simply replaced.
TEST_F(Refresh, AUsersSetWithAStartersNameIsKeptRenamed) {
    // Two starters, in the copy as the installed map made them.
    const std::string changed = "Evropa";
    const std::string unchanged = "Asie";
    for (const std::string& name : {changed, unchanged}) {
        LearningSet starter{name, TermLists::empty_set_lists()};
        starter.items.list(Kind::Polygons) = {"Česko"};
        write_learning_set(bundled, name, starter);
    }
    ASSERT_EQ(refresh(bundled, bundled), 0) << err.str();
    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    const std::string changed_text = R"({"Continent": "Doma", "items": {"points": ["Praha"]}})";
    write_test_file(sets_dir(user) / (changed + ".json"), changed_text);
    const std::string mine_text = R"({"Continent": "Doma", "items": {"points": ["Brno"]}})";
    write_test_file(sets_dir(user) / "Nová sada.json", mine_text);
    // The newer map changes the unchanged starter and adds "Nová sada".
    LearningSet extra{"Svět", TermLists::empty_set_lists()};
    extra.items.list(Kind::Points) = {"Praha"};
    write_learning_set(bundled, "Nová sada", extra);
    write_learning_set(bundled, unchanged, extra);

    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    for (const std::string& name : {changed, unchanged, std::string("Nová sada")})
        EXPECT_EQ(read_test_file(sets_dir(user) / (name + ".json")), read_test_file(sets_dir(bundled) / (name + ".json")))
            << name << " is the new starter";
    EXPECT_EQ(read_test_file(sets_dir(user) / (changed + " (vlastní).json")), changed_text);
    EXPECT_EQ(read_test_file(sets_dir(user) / "Nová sada (vlastní).json"), mine_text);
    EXPECT_FALSE(fs::exists(sets_dir(user) / (unchanged + " (vlastní).json"))) << "the old starter is no user's set";
    for (const std::string& name : {changed, std::string("Nová sada")})
        EXPECT_NE(out.str().find("poznámka: Vaše sada „" + name + "“ má stejný název"), std::string::npos) << out.str();

    // Once more: the kept sets stay, nothing more is made.
    const auto once = tree_of(user);
    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    EXPECT_EQ(tree_of(user), once);
}

// A term save cut short after its journal: the refresh used to build from the old files and throw
// the journal and its temporaries away with the old copy. Now it completes the save first.
TEST_F(Refresh, APendingJournalIsCompletedBeforeTheRefreshReads) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        set_commit_step_hook([](std::string_view step) {
            if (step == "journal") ::raise(SIGKILL);
        });
        (void)save_term(user, Kind::Points, "Chata", point_record({15.5, 50.1}));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(journal_path(user)));

    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    for (std::string_view level : kLevelsHighFirst)
        EXPECT_TRUE(load_data(level, user)[Kind::Points].contains("Chata")) << level;
    const TermLists catalogue = read_catalogue(user);
    EXPECT_EQ(catalogue.find(Kind::Points)->back(), "Chata");
    EXPECT_FALSE(fs::exists(journal_path(user)));
}

// A refresh killed at each of its steps while a window keeps saving sets, then the next start:
// every set whose save was made is in the copy in use, the copy is whole, nothing else is left.
TEST_F(Refresh, AKillAtEachStepWhileAWindowSavesLosesNoSave) {
    std::vector<std::string> steps;
    {
        TempDir probe;
        fs::copy(bundled, probe / "maps", fs::copy_options::recursive);
        set_refresh_step_hook([&](std::string_view step) { steps.emplace_back(step); });
        std::ostringstream o, e;
        ASSERT_EQ(run_refresh(bundled, probe / "maps", o, e), 0) << e.str();
        set_refresh_step_hook({});
    }
    ASSERT_EQ(steps.size(), 6u);
    // A newer installed map, so that a refresh that went through shows.
    const fs::path older = dir / "older";
    fs::copy(bundled, older, fs::copy_options::recursive);
    save_record_to_levels(bundled, Kind::Polygons, "Nová země", area_record({{40, 40}, {41, 40}, {41, 41}}));
    for (std::size_t kill_at = 0; kill_at < steps.size(); ++kill_at) {
        SCOPED_TRACE("killed at: " + steps[kill_at]);
        const fs::path home = user.parent_path();
        fs::remove_all(home);
        fs::create_directories(home);
        fs::copy(older, user, fs::copy_options::recursive);
        write_test_file(sets_dir(user) / "Moje.json", R"({"Continent": "", "items": {}})");

        // The window: a process of its own (a lock it holds must not pass to the refresh's
        // process), noting each set once it is saved.
        const fs::path log = dir / "saved.txt";
        fs::remove(log);
        std::fflush(nullptr);
        const pid_t window = ::fork();
        if (window == 0) {
            LearningSet set{"Doma", TermLists::empty_set_lists()};
            for (int i = 0;; ++i) {
                const std::string name = "Sada " + std::to_string(i);
                try {
                    save_learning_set(user, name, set, std::chrono::milliseconds(200));
                    std::ofstream(log, std::ios::app) << name << "\n";
                } catch (const WriteError&) {
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const pid_t pid = ::fork();
        if (pid == 0) {
            set_refresh_step_hook([&](std::string_view step) {
                if (step == steps[kill_at]) ::raise(SIGKILL);
            });
            std::ostringstream o, e;
            ::_exit(run_refresh(bundled, user, o, e));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ::kill(window, SIGKILL);
        ::waitpid(window, nullptr, 0);
        std::vector<std::string> saved;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) saved.push_back(line);

        // A copy moved aside under the name of a whole one is whole: the half-deleted one has its own name.
        for (const auto& e : fs::directory_iterator(home)) {
            if (e.path().filename().string().starts_with(".maps.old-")) {
                EXPECT_EQ(maps_fault(e.path()), std::nullopt) << e.path().filename();
            }
        }

        // The next start.
        std::ostringstream report;
        recover_refresh_leftovers(user, report);
        EXPECT_EQ(maps_fault(user), std::nullopt) << report.str();
        EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1) << report.str();
        EXPECT_TRUE(fs::exists(sets_dir(user) / "Moje.json"));
        EXPECT_FALSE(saved.empty());
        for (const std::string& name : saved) EXPECT_TRUE(fs::exists(sets_dir(user) / (name + ".json"))) << name;
        EXPECT_EQ(load_data(kHighLevel, user)[Kind::Polygons].contains("Nová země"), kill_at >= 3)
            << "the new copy is in use from the swap on";
    }
}

// What a refresh killed at each of its steps leaves beside the copy, and what the next start
// makes of it: the newest whole copy is the one in use, everything else goes.
TEST_F(Refresh, LeftoversOfARefreshKilledAtEachStep) {
    const auto dead_pid = [] {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        ::waitpid(pid, nullptr, 0);
        return std::to_string(pid);
    };
    const fs::path home = user.parent_path();
    const auto leftover = [&](const std::string& what, const std::string& pid) { return home / (".maps." + what + "-" + pid); };
    const auto newer_copy = [&](const fs::path& at) {
        fs::copy(user, at, fs::copy_options::recursive);
        write_test_file(sets_dir(at) / "Novější.json", R"({"Continent": "", "items": {}})");
    };
    const auto half_deleted = [&](const fs::path& at) {
        fs::copy(user, at, fs::copy_options::recursive);
        fs::remove_all(at / kMediumLevel);
    };
    struct Case {
        const char* step;
        std::function<void(const std::string&, const std::string&)> leave;
        bool newer;  // whether the copy in use afterwards is the newer one
    };
    const std::vector<Case> cases{
        {"while writing the new copy", [&](const std::string& a, const std::string&) {
             fs::create_directories(leftover("new", a) / kHighLevel);
             write_test_file(leftover("new", a) / "terms.json", "{\"polyg");
         }, false},
        {"between the renames", [&](const std::string& a, const std::string&) {
             newer_copy(leftover("new", a));
             fs::rename(user, leftover("old", a));
         }, false},
        {"after the swap", [&](const std::string& a, const std::string&) {
             newer_copy(leftover("new", a));
             fs::rename(user, leftover("old", a));
             fs::rename(leftover("new", a), user);
         }, true},
        {"while deleting the old copy", [&](const std::string& a, const std::string&) {
             half_deleted(leftover("del", a));
         }, false},
        {"while deleting, by an earlier version, then between the renames of the next",
         [&](const std::string& a, const std::string& b) {
             // Half deleted, yet every map file still there: only its age tells.
             write_test_file(sets_dir(user) / "Moje.json", R"({"Continent": "", "items": {}})");
             fs::copy(user, leftover("old", a), fs::copy_options::recursive);
             fs::remove(sets_dir(leftover("old", a)) / "Moje.json");
             for (const auto& e : fs::recursive_directory_iterator(leftover("old", a)))
                 if (e.is_regular_file()) fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(48));
             newer_copy(leftover("old", b));
             fs::remove_all(user);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        fs::remove_all(home);
        fs::create_directories(home);
        fs::copy(bundled, user, fs::copy_options::recursive);
        c.leave(dead_pid(), dead_pid());
        std::ostringstream report;
        recover_refresh_leftovers(user, report);
        EXPECT_EQ(maps_fault(user), std::nullopt);
        EXPECT_EQ(fs::exists(sets_dir(user) / "Novější.json"), c.newer);
        EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1) << report.str();
    }
}

TEST_F(Refresh, CheckNamesWhatKeepsTheProgramFromStarting) {
    EXPECT_EQ(maps_fault(user), std::nullopt);
    struct Case {
        const char* what;
        void (*spoil)(const fs::path& maps);
        const char* named;  // in the message
    };
    const Case cases[] = {
        {"a missing map file", [](const fs::path& m) { fs::remove(map_file_path(m, kLowLevel, Kind::Points)); },
         "cities.json"},
        {"a truncated map file",
         [](const fs::path& m) { write_test_file(map_file_path(m, kMediumLevel, Kind::Lakes), "{\"a\""); },
         "lakes.json"},
        {"a broken catalogue", [](const fs::path& m) { write_test_file(catalogue_path(m), "[1, 2"); }, "terms.json"},
        {"no set directory", [](const fs::path& m) { fs::remove_all(sets_dir(m)); }, "learning_sets"},
        {"no maps at all", [](const fs::path& m) { fs::remove_all(m); }, "cities.json"},
    };
    for (const Case& c : cases) {
        const fs::path copy = dir / "spoilt";
        fs::remove_all(copy);
        fs::copy(bundled, copy, fs::copy_options::recursive);
        c.spoil(copy);
        const auto fault = maps_fault(copy);
        ASSERT_TRUE(fault) << c.what;
        EXPECT_NE(fault->find(c.named), std::string::npos) << c.what << ": " << *fault;
    }
}

}  // namespace

namespace {

// The starter sets of a maps directory: its set names.
std::vector<std::string> set_names(const fs::path& maps) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sets_dir(maps)))
        names.push_back(set_display_name(entry.path().filename().string()));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A starter the user deleted from the menu stays away after an upgrade; the deleted file and the
// list go over as they are. Deleted and then made again under its name, the user's set is kept
// under that name, byte for byte.
TEST_F(Refresh, ADeletedStarterDoesNotComeBackAndARecreatedOneIsKept) {
    for (const std::string& name : {std::string("Evropa"), std::string("Asie")}) {
        LearningSet starter{name, TermLists::empty_set_lists()};
        starter.items.list(Kind::Polygons) = {"Česko"};
        write_learning_set(bundled, name, starter);
    }
    ASSERT_EQ(refresh(bundled, bundled), 0) << err.str();
    ASSERT_EQ(refresh(bundled, user), 0) << err.str();
    const std::string evropa = read_test_file(sets_dir(user) / "Evropa.json");
    ASSERT_TRUE(delete_set(user, "Evropa.json", "Evropa").done);
    ASSERT_TRUE(delete_set(user, "Asie.json", "Asie").done);
    const std::string mine = R"({"Continent":"Doma","items":{"points":["Praha"]}})";
    write_test_file(sets_dir(user) / "Asie.json", mine);  // made again in the set editor
    const std::string list = read_test_file(removed_sets_path(user));

    std::vector<std::string> expected = set_names(bundled);
    expected.erase(std::find(expected.begin(), expected.end(), "Evropa"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(refresh(bundled, user), 0) << err.str();
        EXPECT_FALSE(fs::exists(sets_dir(user) / "Evropa.json")) << "the deleted starter stays deleted";
        EXPECT_EQ(read_test_file(sets_dir(user) / "Asie.json"), mine) << "the user's set of the name is kept";
        EXPECT_FALSE(fs::exists(sets_dir(user) / "Asie (vlastní).json"));
        EXPECT_EQ(set_names(user), expected);
        EXPECT_EQ(read_test_file(removed_sets_path(user)), list);
        EXPECT_EQ(read_test_file(deleted_sets_dir(user) / "Evropa.json"), evropa) << "the deleted file goes over";
        EXPECT_EQ(out.str().find("poznámka"), std::string::npos) << out.str();
    }
}

// A broken list is carried over byte for byte and named in a Czech note; the starters it would
// have kept away come back, and nothing of the user's is lost. So with the list missing while
// maps/smazane is there.
TEST_F(Refresh, ABrokenOrMissingListIsNamedAndTakenAsEmpty) {
    const std::string starter = "Evropa";
    LearningSet set{starter, TermLists::empty_set_lists()};
    set.items.list(Kind::Polygons) = {"Česko"};
    write_learning_set(bundled, starter, set);
    ASSERT_EQ(refresh(bundled, bundled), 0) << err.str();
    struct Case {
        const char* what;
        std::optional<std::string> list;
        const char* note;
    };
    for (const Case& c : {Case{"broken", std::string("{\"format\": "), "nelze použít"},
                          Case{"newer", std::string(R"({"format":"geoquiz-removed-sets","version":9,"removed":[]})"),
                               "novější"},
                          Case{"missing", std::nullopt, "chybí"}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(refresh(bundled, user), 0) << err.str();
        ASSERT_TRUE(delete_set(user, starter + ".json", starter).done);
        if (c.list) {
            write_test_file(removed_sets_path(user), *c.list);
        } else {
            fs::remove(removed_sets_path(user));
        }
        ASSERT_EQ(refresh(bundled, user), 0) << err.str();
        EXPECT_NE(out.str().find("poznámka: "), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.note), std::string::npos) << out.str();
        EXPECT_TRUE(fs::exists(sets_dir(user) / (starter + ".json"))) << "an empty list keeps nothing away";
        if (c.list) {
            EXPECT_EQ(read_test_file(removed_sets_path(user)), *c.list);
        }
        EXPECT_TRUE(fs::exists(deleted_sets_dir(user) / (starter + ".json")));
        fs::remove_all(deleted_sets_dir(user));
        fs::remove(removed_sets_path(user));
    }
}
