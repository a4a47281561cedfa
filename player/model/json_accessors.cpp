/*
 * Answers questions about an object's members, testing the kind first so that any other value
 * gives an empty list or false.
 */
#include "player/model/json_accessors.hpp"

std::vector<std::string> GetKeys(const eng::Json& value) {
    std::vector<std::string> keys;
    if (!value.is_object()) return keys;
    keys.reserve(value.size());
    for (const auto& [name, member] : value.items()) keys.push_back(name);
    return keys;
}

bool Contains(const eng::Json& value, std::string_view key) {
    return value.is_object() && value.find(key) != value.end();
}
