#pragma once
/// The whitelist of type names for values held through a pointer to a polymorphic base.
///
/// Nothing is ever created from a name that was not registered here for that base. Register
/// every type at start-up, before the first read or write; after that the registry is only
/// read and may be shared by any number of threads.
///
///     JsonTypeRegistry types;
///     types.Register<LogRecord, LevelRecord>("LevelRecord");
///     const JsonSettings sdk = JsonSettings::Sdk(types);
///     // std::vector<std::shared_ptr<LogRecord>> now round-trips with "$type" members.

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/json/json_record.hpp"

namespace eng {

class JsonTypeRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index base;
        std::type_index derived;
        /// A new default `Derived`, as a `Base*` cast to void*.
        void* (*create)();
        /// Appends the members of the `Derived` behind a `Base*` to an object.
        void (*writeMembers)(Json& object, const void* base, JsonWriteContext& ctx);
        /// Reads the members of the `Derived` behind a `Base*` from an object.
        bool (*readMembers)(const Json& object, void* base, JsonReadContext& ctx);
    };

    /// Allows `name` for `Derived` wherever a `Base` is held by pointer. False (and an error in
    /// the log) when the name or the type is already registered for that base.
    template <class Base, class Derived>
    bool Register(std::string name);

    /// The entry of `name` for `base`, or null.
    const Entry* FindByName(std::type_index base, std::string_view name) const;
    /// The entry of runtime type `derived` for `base`, or null.
    const Entry* FindByType(std::type_index base, std::type_index derived) const;

private:
    bool Add(Entry entry);
    std::vector<Entry> entries_;
};

template <class Base, class Derived>
bool JsonTypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Base, Derived>, "Derived must derive from Base");
    static_assert(std::has_virtual_destructor_v<Base>, "Base must have a virtual destructor");
    static_assert(JsonRecord<Derived>, "Derived must be a record with its own field table");
    static_assert(std::is_default_constructible_v<Derived>, "Derived must be default-constructible");
    return Add(Entry{
        std::move(name), std::type_index(typeid(Base)), std::type_index(typeid(Derived)),
        []() -> void* { return static_cast<Base*>(new Derived()); },
        [](Json& object, const void* base, JsonWriteContext& ctx) {
            json_detail::WriteMembers(object, static_cast<const Derived&>(*static_cast<const Base*>(base)), ctx);
        },
        [](const Json& object, void* base, JsonReadContext& ctx) {
            return json_detail::ReadMembers(object, static_cast<Derived&>(*static_cast<Base*>(base)), ctx);
        }});
}

}  // namespace eng
