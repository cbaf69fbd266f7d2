#include "mapdata/json_value.hpp"

#include <algorithm>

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
