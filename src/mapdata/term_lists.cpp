#include "mapdata/term_lists.hpp"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "mapdata/json_io.hpp"
#include "mapdata/warnings.hpp"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// TermLists

TermLists TermLists::empty_set_lists() {
    TermLists lists;
    for (Kind kind : kSetKindOrder) lists.lists_.emplace_back(kind, List{});
    return lists;
}

bool TermLists::has(Kind kind) const { return find(kind) != nullptr; }

const TermLists::List* TermLists::find(Kind kind) const {
    for (const auto& [k, names] : lists_) {
        if (k == kind) return &names;
    }
    return nullptr;
}

TermLists::List* TermLists::find(Kind kind) {
    return const_cast<List*>(static_cast<const TermLists&>(*this).find(kind));
}

TermLists::List& TermLists::list(Kind kind) {
    if (List* names = find(kind)) return *names;
    return lists_.emplace_back(kind, List{}).second;
}

std::size_t TermLists::total() const {
    std::size_t count = 0;
    for (const auto& entry : lists_) count += entry.second.size();
    return count;
}

TermLists term_lists_from_json(const JsonValue& value, std::vector<std::string>& warnings) {
    if (!value.is_object()) throw std::runtime_error("očekáván objekt se seznamy jmen podle druhů");
    TermLists lists;
    for (const auto& [key, names] : value.as_object()) {
        const auto kind = kind_from_key(key);
        if (!kind) {
            warnings.push_back("neznámý druh „" + key + "“ vynechán");
            continue;
        }
        const bool all_strings = names.is_array() && std::all_of(names.as_array().begin(), names.as_array().end(),
                                                                 [](const JsonValue& n) { return n.is_string(); });
        if (!all_strings) throw std::runtime_error("„" + key + "“ musí být seznam textů");
        // A kind given twice: the later list wins, at the place of the first.
        TermLists::List& list = lists.list(*kind);
        list.clear();
        list.reserve(names.as_array().size());
        for (const auto& name : names.as_array()) list.push_back(name.as_string());
    }
    return lists;
}

JsonValue term_lists_to_json(const TermLists& lists) {
    JsonValue::Object members;
    members.reserve(lists.lists().size());
    for (const auto& [kind, names] : lists.lists()) {
        JsonValue::Array items(names.begin(), names.end());
        members.emplace_back(std::string(kind_key(kind)), JsonValue(std::move(items)));
    }
    return JsonValue(std::move(members));
}

// ---------------------------------------------------------------------------------------------
// The catalogue

fs::path catalogue_path(const fs::path& maps_dir) { return maps_dir / "terms.json"; }

fs::path sets_dir(const fs::path& maps_dir) { return maps_dir / "learning_sets"; }

namespace {

TermLists lists_from_file(const fs::path& path, const JsonValue& value, std::vector<std::string>& warnings) {
    std::vector<std::string> found;
    TermLists lists;
    try {
        lists = term_lists_from_json(value, found);
    } catch (const std::bad_alloc&) {
        throw DataError::out_of_memory(path);
    } catch (const std::runtime_error& e) {
        throw DataError(path, e.what());
    }
    for (const auto& w : found) warnings.push_back("Soubor " + path.string() + ": " + w);
    return lists;
}

}  // namespace

TermLists read_catalogue(const fs::path& maps_dir) {
    const fs::path path = catalogue_path(maps_dir);
    std::vector<std::string> warnings;
    TermLists lists = lists_from_file(path, read_json_file(path, kCatalogueLimit), warnings);
    for (const auto& w : warnings) warn(w);
    return lists;
}

namespace {

// The file itself is changed, not a TermLists, so that every key and its order stay. A kind
// written twice is first left once, as the reader takes it (the later list), so that the name
// goes where the reader looks.
void append_name(const fs::path& path, JsonValue& catalogue, Kind kind, std::string_view name) {
    if (!catalogue.is_object()) throw DataError(path, "nejde o objekt JSON (očekáván objekt se seznamy jmen)");
    catalogue.collapse_duplicate_keys();
    if (JsonValue* names = catalogue.find(kind_key(kind))) {
        if (!names->is_array()) throw DataError(path, "„" + std::string(kind_key(kind)) + "“ není seznam");
        names->as_array().emplace_back(name);
    } else {
        catalogue.set(kind_key(kind), JsonValue(JsonValue::Array{JsonValue(name)}));
    }
}

}  // namespace

void append_to_catalogue(const fs::path& maps_dir, Kind kind, std::string_view name) {
    const fs::path path = catalogue_path(maps_dir);
    JsonValue catalogue = read_json_file(path, kCatalogueLimit);
    append_name(path, catalogue, kind, name);
    write_catalogue(maps_dir, catalogue);
}

JsonValue catalogue_with_term(const fs::path& maps_dir, Kind kind, std::string_view name) {
    const fs::path path = catalogue_path(maps_dir);
    JsonValue catalogue = read_json_file(path, kCatalogueLimit);
    std::vector<std::string> warnings;
    (void)lists_from_file(path, catalogue, warnings);
    for (const auto& w : warnings) warn(w);
    append_name(path, catalogue, kind, name);
    return catalogue;
}

void write_catalogue(const fs::path& maps_dir, const JsonValue& catalogue) {
    write_file_atomically(catalogue_path(maps_dir), to_compact_text(catalogue));
}

// ---------------------------------------------------------------------------------------------
// Set files

std::string set_display_name(std::string_view file_name) {
    constexpr std::string_view suffix = ".json";
    std::string display;
    display.reserve(file_name.size());
    std::size_t start = 0;
    for (std::size_t at = file_name.find(suffix); at != std::string_view::npos; at = file_name.find(suffix, start)) {
        display.append(file_name.substr(start, at - start));
        start = at + suffix.size();
    }
    display.append(file_name.substr(start));
    return display;
}

namespace {

LearningSet read_set(const fs::path& path, std::vector<std::string>& warnings) {
    const JsonValue value = read_json_file(path, kSetFileLimit);
    if (!value.is_object()) throw DataError(path, "nejde o objekt JSON (očekáván objekt s „Continent“ a „items“)");
    const JsonValue* continent = value.find("Continent");
    if (continent == nullptr) throw DataError(path, "chybí člen „Continent“");
    if (!continent->is_string()) throw DataError(path, "„Continent“ musí být text");
    const JsonValue* items = value.find("items");
    if (items == nullptr) throw DataError(path, "chybí člen „items“");
    LearningSet set;
    set.continent = continent->as_string();
    set.items = lists_from_file(path, *items, warnings);
    return set;
}

}  // namespace

LearningSet read_learning_set(const fs::path& path) {
    std::vector<std::string> warnings;
    LearningSet set = read_set(path, warnings);
    for (const auto& w : warnings) warn(w);
    return set;
}

std::vector<SetFile> list_learning_sets(const fs::path& maps_dir, std::vector<std::string>& warnings) {
    std::vector<SetFile> sets;
    const fs::path directory = sets_dir(maps_dir);
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec) {
        warnings.push_back("Adresář " + directory.string() + " nelze číst: " + os_error_text(ec.value()));
        return sets;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        // A save in progress, or one that was cut short: not a set.
        if (is_temporary_file_name(path.filename().string())) continue;
        try {
            LearningSet set = read_set(path, warnings);
            std::string file_name = path.filename().string();
            std::string display = set_display_name(file_name);
            sets.push_back(SetFile{std::move(file_name), std::move(display), std::move(set)});
        } catch (const DataError& e) {
            warnings.push_back(std::string(e.what()) + " (sada vynechána)");
        } catch (const std::bad_alloc&) {
            warnings.push_back(std::string(DataError::out_of_memory(path).what()) + " (sada vynechána)");
        } catch (const std::exception& e) {
            warnings.push_back(std::string(DataError(path, e.what()).what()) + " (sada vynechána)");
        }
    }
    if (ec) warnings.push_back("Adresář " + directory.string() + " nelze dočíst: " + os_error_text(ec.value()));
    return sets;
}

bool is_valid_set_name(std::string_view name) { return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos; }

void write_learning_set(const fs::path& maps_dir, std::string_view name, const LearningSet& set) {
    if (!is_valid_set_name(name)) {
        throw std::invalid_argument("Název sady „" + std::string(name) + "“ nesmí obsahovat „/“ ani „\\“");
    }
    JsonValue::Object items;
    for (Kind kind : kSetKindOrder) {
        JsonValue::Array names;
        if (const TermLists::List* list = set.items.find(kind)) names.assign(list->begin(), list->end());
        items.emplace_back(std::string(kind_key(kind)), JsonValue(std::move(names)));
    }
    const JsonValue document(JsonValue::Object{{"Continent", JsonValue(set.continent)}, {"items", JsonValue(std::move(items))}});
    write_file_atomically(sets_dir(maps_dir) / (std::string(name) + ".json"), to_compact_text(document));
}
