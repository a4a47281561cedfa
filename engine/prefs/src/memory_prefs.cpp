// In-memory preference backend.

#include "engine/prefs/prefs_backend.hpp"

namespace eng {

std::optional<PrefValue> MemoryPrefs::Get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPrefs::Set(std::string_view key, PrefValue value) {
    // The map's std::less<> compares a string_view directly with the stored strings, so a
    // std::string is built only when the key is new.
    const auto it = values_.find(key);
    // Assigning the whole variant may also change the stored type, so an int can become text.
    if (it != values_.end()) it->second = std::move(value);
    else values_.emplace(std::string(key), std::move(value));
}

bool MemoryPrefs::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefs::Delete(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefs::DeleteAll() { values_.clear(); }

}  // namespace eng
