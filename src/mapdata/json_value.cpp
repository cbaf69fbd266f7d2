#include "mapdata/json_value.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

const JsonValue* JsonValue::find(std::string_view key) const {
    if (!is_object()) return nullptr;
    for (const auto& member : as_object()) {
        if (member.first == key) return &member.second;
    }
    return nullptr;
}

JsonValue* JsonValue::find(std::string_view key) {
    return const_cast<JsonValue*>(static_cast<const JsonValue&>(*this).find(key));
}

void JsonValue::set(std::string_view key, JsonValue value) {
    Object& members = as_object();
    auto first = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.first == key; });
    if (first == members.end()) {
        members.emplace_back(std::string(key), std::move(value));
        return;
    }
    first->second = std::move(value);
    // Later members of the same name would shadow the new value for readers that let the last
    // one win; the key is left only at its first place.
    members.erase(std::remove_if(first + 1, members.end(), [&](const Member& m) { return m.first == key; }),
                  members.end());
}

void JsonValue::collapse_duplicate_keys() {
    if (!is_object()) return;
    Object& members = as_object();
    // Key -> index of its last member, the names viewed in place.
    std::unordered_map<std::string_view, std::size_t> last;
    last.reserve(members.size());
    bool twice = false;
    for (std::size_t i = 0; i < members.size(); ++i) {
        auto [it, added] = last.try_emplace(members[i].first, i);
        if (!added) {
            it->second = i;
            twice = true;
        }
    }
    if (!twice) return;
    Object kept;
    kept.reserve(last.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        auto it = last.find(members[i].first);
        if (it == last.end()) continue;  // a later member of a key already kept
        const std::size_t from = it->second;
        last.erase(it);
        kept.emplace_back(std::move(members[i].first), std::move(members[from].second));
    }
    members = std::move(kept);
}
