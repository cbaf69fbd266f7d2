// The menu's set actions on the files: a copy, a rename, a delete into maps/smazane/ and the list
// of removed sets; the documents folder the window writes into.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <optional>

#include "mapdata/documents_dir.hpp"
#include "mapdata/set_actions.hpp"
#include "mapdata/term_lists.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace {

// A set file as a person might have written it: spaces and an order of its own, so that a copy
// that wrote the set anew would show.
constexpr std::string_view kEvropa = "{ \"items\": {\"points\": [\"Praha\", \"Brno\"]},\n  \"Continent\": \"Evropa\" }\n";

class SetActions : public ::testing::Test {
protected:
    SetActions() {
        write_test_file(sets / "Evropa.json", kEvropa);
        write_test_file(sets / "Asie.json", R"({"Continent":"Asie","items":{}})");
    }
    TempDir dir;
    fs::path maps = dir / "maps";
    fs::path sets = maps / "learning_sets";
};

TEST(CopyName, TheFirstFreeOfKopieKopie2AndSoOn) {
    EXPECT_EQ(copy_name("Evropa", {"Evropa"}), "Evropa (kopie)");
    EXPECT_EQ(copy_name("Evropa", {"Evropa", "Evropa (kopie)"}), "Evropa (kopie 2)");
    EXPECT_EQ(copy_name("Evropa", {"Evropa (kopie)", "Evropa (kopie 2)", "Evropa (kopie 4)"}), "Evropa (kopie 3)");
}

TEST_F(SetActions, CopiesAreByteForByteUnderTheNextFreeName) {
    const SetAction first = copy_set(maps, "Evropa.json");
    ASSERT_TRUE(first.done) << first.message;
    EXPECT_EQ(first.set_name, "Evropa (kopie)");
    const SetAction second = copy_set(maps, "Evropa.json");
    ASSERT_TRUE(second.done) << second.message;
    EXPECT_EQ(second.set_name, "Evropa (kopie 2)");
    EXPECT_EQ(second.message, "Sada „Evropa (kopie 2)“ je kopií sady „Evropa“.");
    EXPECT_EQ(tree_of(maps), (std::map<std::string, std::string>{
                                 {"learning_sets/Asie.json", R"({"Continent":"Asie","items":{}})"},
                                 {"learning_sets/Evropa.json", std::string(kEvropa)},
                                 {"learning_sets/Evropa (kopie).json", std::string(kEvropa)},
                                 {"learning_sets/Evropa (kopie 2).json", std::string(kEvropa)},
                                 {".geoquiz-lock", ""}}));
}

TEST_F(SetActions, ABrokenSetIsNotCopied) {
    write_test_file(sets / "Rozbitá.json", "{\"Continent\": ");
    const auto before = tree_of(maps);
    const SetAction r = copy_set(maps, "Rozbitá.json");
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message.rfind("Kopie nebyla vytvořena. Soubor ", 0), 0u) << r.message;
    auto after = tree_of(maps);
    after.erase(".geoquiz-lock");
    EXPECT_EQ(after, before);
}

TEST_F(SetActions, RenameMovesTheFileAndPutsTheOldNameOnTheList) {
    const SetAction r = rename_set(maps, "Evropa.json", "Evropa", "Moje Evropa");
    ASSERT_TRUE(r.done) << r.message;
    EXPECT_EQ(r.message, "Sada „Evropa“ se nyní jmenuje „Moje Evropa“.");
    EXPECT_EQ(tree_of(maps), (std::map<std::string, std::string>{
                                 {"learning_sets/Asie.json", R"({"Continent":"Asie","items":{}})"},
                                 {"learning_sets/Moje Evropa.json", std::string(kEvropa)},
                                 {"removed_sets.json", R"({"format": "geoquiz-removed-sets", "version": 1, "removed": ["Evropa"]})"},
                                 {".geoquiz-lock", ""}}));
}

TEST_F(SetActions, RenameToANameInUseOrNoSetNameIsRefusedAndNothingChanges) {
    write_test_file(sets / "Svět.json.json", R"({"Continent":"x","items":{}})");  // shown as "Svět"
    const auto before = tree_of(maps);
    struct Case {
        std::string name;
        std::string message;
    };
    for (const Case& c : {Case{"Asie", "Sada nebyla přejmenována: sada „Asie“ už existuje."},
                          Case{"Svět", "Sada nebyla přejmenována: sada „Svět“ už existuje."},
                          Case{"", "Sada nebyla přejmenována: název nesmí být prázdný."},
                          Case{"a/b", "Sada nebyla přejmenována: název nesmí obsahovat „/“, „\\“ ani řídicí znaky a smí mít "
                                      "nejvýše 200 bajtů."},
                          Case{"a\\b", ""},
                          Case{"tab\there", ""},
                          Case{std::string(201, 'x'), ""},
                          Case{"x.json", "Sada nebyla přejmenována: název nesmí obsahovat „.json“."}}) {
        SCOPED_TRACE(c.name);
        const SetAction r = rename_set(maps, "Evropa.json", "Evropa", c.name);
        EXPECT_FALSE(r.done);
        if (!c.message.empty()) {
            EXPECT_EQ(r.message, c.message);
        }
        EXPECT_EQ(r.message.rfind("Sada nebyla přejmenována: ", 0), 0u) << r.message;
        auto after = tree_of(maps);
        after.erase(".geoquiz-lock");
        EXPECT_EQ(after, before);
    }
}

TEST_F(SetActions, DeleteMovesTheFileIntoSmazaneUnderAFreeNameAndListsItOnce) {
    write_test_file(maps / "smazane" / "Evropa.json", "older");
    const SetAction r = delete_set(maps, "Evropa.json", "Evropa");
    ASSERT_TRUE(r.done) << r.message;
    EXPECT_EQ(r.message, "Sada „Evropa“ je smazána; soubor je ve složce " + (maps / "smazane").string() +
                             " (Evropa (2).json).");
    write_test_file(sets / "Evropa.json", "{\"Continent\":\"\",\"items\":{}}");
    ASSERT_TRUE(delete_set(maps, "Evropa.json", "Evropa").done);
    ASSERT_TRUE(delete_set(maps, "Asie.json", "Asie").done);
    EXPECT_EQ(tree_of(maps), (std::map<std::string, std::string>{
                                 {"smazane/Evropa.json", "older"},
                                 {"smazane/Evropa (2).json", std::string(kEvropa)},
                                 {"smazane/Evropa (3).json", "{\"Continent\":\"\",\"items\":{}}"},
                                 {"smazane/Asie.json", R"({"Continent":"Asie","items":{}})"},
                                 {"removed_sets.json",
                                  R"({"format": "geoquiz-removed-sets", "version": 1, "removed": ["Evropa", "Asie"]})"},
                                 {".geoquiz-lock", ""}}));
    const SetAction gone = delete_set(maps, "Asie.json", "Asie");
    EXPECT_FALSE(gone.done);
    EXPECT_EQ(gone.message, "Sada nebyla smazána: soubor " + (sets / "Asie.json").string() + " už není.");
}

TEST_F(SetActions, ABrokenListIsMovedAsideIntoSmazaneAndANewOneBegun) {
    write_test_file(maps / "removed_sets.json", "[\"nedopsáno");
    const SetAction r = delete_set(maps, "Asie.json", "Asie");
    ASSERT_TRUE(r.done) << r.message;
    EXPECT_NE(r.message.find("Seznam smazaných sad"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("removed_sets-poškozený.json"), std::string::npos) << r.message;
    EXPECT_EQ(read_test_file(maps / "smazane" / "removed_sets-poškozený.json"), "[\"nedopsáno");
    EXPECT_EQ(read_test_file(maps / "removed_sets.json"),
              R"({"format": "geoquiz-removed-sets", "version": 1, "removed": ["Asie"]})");
}

TEST(RemovedSetsList, ReadAsWrittenOrTakenAsEmptyWithAReason) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::vector<std::string> names;
        bool broken;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"missing", std::nullopt, {}, false, ""},
        {"written", R"({"format":"geoquiz-removed-sets","version":1,"removed":["A","B","A"]})", {"A", "B"}, false, ""},
        {"not JSON", "{", {}, true, "nelze"},
        {"not an object", "[]", {}, true, "nejde o objekt JSON"},
        {"another format", R"({"format":"x","version":1,"removed":[]})", {}, true, "format"},
        {"newer", R"({"format":"geoquiz-removed-sets","version":2,"removed":["A"]})", {}, true, "novější"},
        {"no list", R"({"format":"geoquiz-removed-sets","version":1,"removed":"A"})", {}, true, "není seznam"},
        {"a number", R"({"format":"geoquiz-removed-sets","version":1,"removed":["A",1]})", {}, true, "jen texty"},
        {"too deep", std::string(R"({"format":"geoquiz-removed-sets","version":1,"removed":[)") +
                         std::string(5000, '[') + std::string(5000, ']') + "]}",
         {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.text) write_test_file(removed_sets_path(dir.path()), *c.text);
        const RemovedSets list = read_removed_sets(dir.path());
        EXPECT_EQ(list.names, c.names);
        EXPECT_EQ(list.broken, c.broken);
        EXPECT_EQ(list.problem.empty(), !c.broken);
        if (c.broken) {
            EXPECT_EQ(list.problem.rfind("Seznam smazaných sad ", 0), 0u) << list.problem;
        }
        EXPECT_NE(list.problem.find(c.reason), std::string::npos) << list.problem;
    }
    TempDir fifo_dir;
    ASSERT_EQ(::mkfifo(removed_sets_path(fifo_dir.path()).c_str(), 0600), 0);
    EXPECT_TRUE(read_removed_sets(fifo_dir.path()).broken) << "a FIFO is refused, not waited on";
}

TEST(DocumentsDir, FromTheEnvironmentUserDirsOrTheHomeFolder) {
    TempDir dir;
    const fs::path home = dir / "home";
    fs::create_directories(home / "Dokumenty");
    fs::create_directories(home / "Jinde");
    fs::create_directories(dir / "config");
    struct Case {
        const char* what;
        std::optional<std::string> env_documents;
        std::optional<std::string> user_dirs;  // in ~/.config
        std::optional<std::string> config_home_user_dirs;  // in $XDG_CONFIG_HOME
        fs::path expected;
    };
    const std::vector<Case> cases{
        {"the environment", (home / "Jinde").string(), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n", std::nullopt,
         home / "Jinde"},
        {"the environment with $HOME", "$HOME/Jinde", std::nullopt, std::nullopt, home / "Jinde"},
        {"user-dirs with $HOME", std::nullopt,
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Plocha\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n",
         std::nullopt, home / "Dokumenty"},
        {"user-dirs absolute", std::nullopt, "XDG_DOCUMENTS_DIR=\"" + (home / "Jinde").string() + "\"\n", std::nullopt,
         home / "Jinde"},
        {"user-dirs in XDG_CONFIG_HOME", std::nullopt, "XDG_DOCUMENTS_DIR=\"$HOME/Jinde\"\n",
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n", home / "Dokumenty"},
        {"the environment's folder missing", (home / "Není").string(), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n",
         std::nullopt, home / "Dokumenty"},
        {"user-dirs' folder missing", std::nullopt, "XDG_DOCUMENTS_DIR=\"$HOME/Není\"\n", std::nullopt, home},
        {"user-dirs without documents", std::nullopt, "XDG_DESKTOP_DIR=\"$HOME/Dokumenty\"\n", std::nullopt, home},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(home / ".config" / "user-dirs.dirs");
        fs::remove(dir / "config" / "user-dirs.dirs");
        if (c.user_dirs) write_test_file(home / ".config" / "user-dirs.dirs", *c.user_dirs);
        if (c.config_home_user_dirs) write_test_file(dir / "config" / "user-dirs.dirs", *c.config_home_user_dirs);
        const EnvLookup env = [&](const char* name) -> std::optional<std::string> {
            const std::string n = name;
            if (n == "HOME") return home.string();
            if (n == "XDG_DOCUMENTS_DIR") return c.env_documents;
            if (n == "XDG_CONFIG_HOME" && c.config_home_user_dirs) return (dir / "config").string();
            return std::nullopt;
        };
        EXPECT_EQ(documents_dir(env), c.expected);
    }
}

}  // namespace
