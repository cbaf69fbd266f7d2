// Catalogue and set files: term_lists_from_json on any parsed value, and read_learning_set /
// read_catalogue on the bytes as a file. Only their documented errors may come out; a set that
// reads is written by write_learning_set and reads back as the same set.
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_common.hpp"
#include "mapdata/json_io.hpp"
#include "mapdata/term_lists.hpp"

namespace fs = std::filesystem;

namespace {

fs::path work_dir;

void write_bytes(const fs::path& path, std::string_view text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr, path.string());
    FUZZ_CHECK(std::fwrite(text.data(), 1, text.size(), f) == text.size() || text.empty(), path.string());
    std::fclose(f);
}

// The lists of a set as write_learning_set keeps them: the five kinds in set order.
std::vector<TermLists::List> in_set_order(const TermLists& items) {
    std::vector<TermLists::List> lists;
    for (Kind kind : kSetKindOrder) {
        const TermLists::List* list = items.find(kind);
        lists.push_back(list != nullptr ? *list : TermLists::List{});
    }
    return lists;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_warnings();
    // tmpfs when there is one: the writes below flush to the disk.
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    work_dir = base / ("geoquiz-fuzz-sets-" + std::to_string(::getpid()));
    fs::create_directories(work_dir / "learning_sets");
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(work_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = as_text(data, size);

    try {
        const JsonValue value = parse_json(text);
        std::vector<std::string> warnings;
        try {
            const TermLists lists = term_lists_from_json(value, warnings);
            FUZZ_CHECK(lists.lists().size() <= 5, "more than five kinds");
            FUZZ_CHECK(term_lists_from_json(term_lists_to_json(lists), warnings) == lists, "lists do not round-trip");
        } catch (const std::runtime_error&) {
        }
    } catch (const std::runtime_error&) {
    }

    const fs::path catalogue = work_dir / "terms.json";
    write_bytes(catalogue, text);
    try {
        (void)read_catalogue(work_dir);
    } catch (const DataError& e) {
        FUZZ_CHECK(e.path() == catalogue, e.what());
    }

    const fs::path set_path = work_dir / "learning_sets" / "in.json";
    write_bytes(set_path, text);
    LearningSet set;
    try {
        set = read_learning_set(set_path);
    } catch (const DataError& e) {
        FUZZ_CHECK(e.path() == set_path, e.what());
        return 0;
    }
    // What was read is valid UTF-8: it can always be written.
    write_learning_set(work_dir, "out", set);
    const LearningSet again = read_learning_set(work_dir / "learning_sets" / "out.json");
    FUZZ_CHECK(again.continent == set.continent, set.continent);
    FUZZ_CHECK(in_set_order(again.items) == in_set_order(set.items), "the items do not read back");
    return 0;
}
