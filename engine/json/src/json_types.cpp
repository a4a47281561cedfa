/*
 * Keeps all registrations in one vector and searches it linearly, matching the base together with
 * a name or type, so one name may serve several bases. Add refuses duplicates within a base, which
 * is why both lookups can stop at the first match.
 */
#include "engine/json/json_types.hpp"

#include "engine/core/log.hpp"

namespace eng {

bool JsonTypeRegistry::Add(Entry entry) {
    for (const Entry& e : entries_) {
        if (e.base == entry.base && (e.name == entry.name || e.derived == entry.derived)) {
            Log::Error("JSON type registry: \"" + entry.name + "\" or its type is already registered for this base");
            return false;
        }
    }
    // May move the stored entries, so pointers returned by earlier lookups do not survive a later
    // registration.
    entries_.push_back(std::move(entry));
    return true;
}

const JsonTypeRegistry::Entry* JsonTypeRegistry::FindByName(std::type_index base, std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.base == base && e.name == name) return &e;
    }
    return nullptr;
}

const JsonTypeRegistry::Entry* JsonTypeRegistry::FindByType(std::type_index base, std::type_index derived) const {
    for (const Entry& e : entries_) {
        if (e.base == base && e.derived == derived) return &e;
    }
    return nullptr;
}

}  // namespace eng
