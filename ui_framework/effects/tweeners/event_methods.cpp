/*
 * Keeps one table of declared types, each with its named methods and member readers, and answers
 * lookups by name for a live object. Registration declares a type before adding to its entry,
 * since the adding functions expect to find one. A lookup starts at the deepest declared type the
 * object is an instance of and follows the base links until the name is found.
 */
#include "ui_framework/effects/tweeners/event_methods.hpp"

#include <typeinfo>

namespace {

// The base is stored as a key and found again at each step, because declaring another type can
// move the entries of the vector.
struct TypeEntry {
    std::type_index type;
    bool (*isInstance)(const eng::Object*) = nullptr;
    std::optional<std::type_index> base;
    std::unordered_map<std::string, std::shared_ptr<const EventMethods::Method>> methods;
    std::unordered_map<std::string, EventMethods::Getter> members;
};

// In declaration order, so that ties between unrelated types resolve the same way every run.
std::vector<TypeEntry>& Types() {
    static std::vector<TypeEntry> types;
    return types;
}

TypeEntry* Find(std::type_index type) {
    for (auto& t : Types())
        if (t.type == type) return &t;
    return nullptr;
}

int Depth(const TypeEntry& entry) {
    int depth = 0;
    for (const TypeEntry* t = &entry; t && t->base; t = Find(*t->base)) ++depth;
    return depth;
}

// The most derived declared type that `object` is an instance of.
const TypeEntry* Nearest(const eng::Object* object) {
    const TypeEntry* best = nullptr;
    int bestDepth = -1;
    for (const auto& t : Types()) {
        if (!t.isInstance(object)) continue;
        int d = Depth(t);
        // The strict comparison lets the earlier declared type win a tie. If Base has depth 0 and
        // Derived, declared on it, depth 1, a Derived object matches both and gets Derived.
        if (d > bestDepth) best = &t, bestDepth = d;
    }
    return best;
}

}  // namespace

void EventMethods::Declare(const std::type_info& type, bool (*isInstance)(const eng::Object*),
                           std::optional<std::type_index> base) {
    if (TypeEntry* t = Find(type)) {
        // Registering a method or field declares its type again without a base, which must not
        // erase a known one.
        if (base) t->base = base;
        return;
    }
    Types().push_back(TypeEntry{std::type_index(type), isInstance, base, {}, {}});
}

void EventMethods::AddMethodEntry(const std::type_info& type, std::string name, std::shared_ptr<const Method> method) {
    Find(type)->methods[std::move(name)] = std::move(method);
}

void EventMethods::AddMember(const std::type_info& type, std::string name, Getter getter) {
    Find(type)->members[std::move(name)] = std::move(getter);
}

std::shared_ptr<const EventMethods::Method> EventMethods::FindMethod(const eng::Object* target, std::string_view name) {
    if (!target) return nullptr;
    // The walk goes from derived to base, so a derived type's method hides its base's method of
    // the same name.
    for (const TypeEntry* t = Nearest(target); t; t = t->base ? Find(*t->base) : nullptr)
        if (auto it = t->methods.find(std::string(name)); it != t->methods.end()) return it->second;
    return nullptr;
}

EventMethods::Getter EventMethods::FindMember(const eng::Object* object, std::string_view name) {
    if (!object) return {};
    for (const TypeEntry* t = Nearest(object); t; t = t->base ? Find(*t->base) : nullptr)
        if (auto it = t->members.find(std::string(name)); it != t->members.end()) return it->second;
    return {};
}

std::string EventMethods::TypeNameOf(const eng::Object* object) {
    return object ? DemangledTypeName(typeid(*object)) : std::string("null");
}
