#include "mapdata/results.hpp"

#include <system_error>

#include "mapdata/json_io.hpp"
#include "mapdata/json_value.hpp"
#include "mapdata/storage.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kShape = "nejde o výsledky testů (očekáván objekt se seznamem „results“)";

JsonValue& results_list(const fs::path& path, JsonValue& document) {
    JsonValue* list = document.is_object() ? document.find("results") : nullptr;
    if (list == nullptr || !list->is_array()) throw DataError(path, kShape);
    return *list;
}

TestRecord record_from_json(const fs::path& path, const JsonValue& value, std::size_t index) {
    const std::string where = "výsledek č. " + std::to_string(index + 1);
    if (!value.is_object()) throw DataError(path, where + " není objekt");
    const auto text = [&](const char* key) -> const std::string& {
        const JsonValue* v = value.find(key);
        if (v == nullptr || !v->is_string()) throw DataError(path, where + ": „" + key + "“ musí být text");
        return v->as_string();
    };
    TestRecord r;
    r.time = text("time");
    r.set = text("set");
    const JsonValue* right = value.find("right");
    if (right == nullptr || !right->is_int() || right->as_int() < 0 || right->as_int() > 10)
        throw DataError(path, where + ": „right“ musí být celé číslo od 0 do 10");
    r.right = static_cast<int>(right->as_int());
    const JsonValue* wrong = value.find("wrong");
    if (wrong == nullptr || !wrong->is_array()) throw DataError(path, where + ": „wrong“ musí být seznam jmen");
    for (const JsonValue& name : wrong->as_array()) {
        if (!name.is_string()) throw DataError(path, where + ": „wrong“ musí být seznam jmen");
        r.wrong.push_back(name.as_string());
    }
    return r;
}

JsonValue record_to_json(const TestRecord& r) {
    JsonValue::Array wrong(r.wrong.begin(), r.wrong.end());
    return JsonValue(JsonValue::Object{{"time", JsonValue(r.time)},
                                       {"set", JsonValue(r.set)},
                                       {"right", JsonValue(r.right)},
                                       {"wrong", JsonValue(std::move(wrong))}});
}

bool is_missing(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

// The file as read and checked; a missing file is an empty document.
JsonValue read_document(const fs::path& path) {
    if (is_missing(path)) return JsonValue(JsonValue::Object{{"results", JsonValue::array()}});
    JsonValue document = read_json_file(path);
    const JsonValue& list = results_list(path, document);
    for (std::size_t i = 0; i < list.as_array().size(); ++i) record_from_json(path, list.as_array()[i], i);
    return document;
}

}  // namespace

fs::path results_path(const fs::path& maps_dir) { return maps_dir / "results.json"; }

std::vector<TestRecord> read_results(const fs::path& maps_dir) {
    const fs::path path = results_path(maps_dir);
    JsonValue document = read_document(path);
    const JsonValue::Array& list = results_list(path, document).as_array();
    std::vector<TestRecord> records;
    records.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) records.push_back(record_from_json(path, list[i], i));
    return records;
}

void append_result(const fs::path& maps_dir, const TestRecord& record) {
    const fs::path path = results_path(maps_dir);
    // Another window may append at the same moment: the read-modify-write runs under the lock.
    MapsLock lock(maps_dir);
    JsonValue document = read_document(path);
    results_list(path, document).as_array().push_back(record_to_json(record));
    write_file_atomically(path, to_compact_text(document));
}

SetHistory history_of(const std::vector<TestRecord>& records, const std::string& set) {
    SetHistory h;
    for (const TestRecord& r : records) {
        if (r.set != set) continue;
        h.last = r;
        if (!h.best || r.right > h.best->right) h.best = r;
    }
    return h;
}
