#pragma once
/// Parts held through std::unique_ptr and std::shared_ptr: null is absent, and a present part
/// reads into a freshly made object (never into one that another owner may share).
///
/// With a type registry in the settings, a pointer to a polymorphic base writes "$type" first
/// when the object's runtime type differs from the base, and reads "$type" only when the
/// registry allows that name for the base; an unknown name fails the value. Without a registry
/// the base type itself is written and made.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/json/json_types.hpp"

namespace eng {
namespace json_detail {

inline constexpr const char* kTypeMember = "$type";

/// Logs once that a derived type without a registered name was written as its base.
void UnregisteredTypeWritten(std::string_view base, const std::type_info& derived);
/// Notes that a "$type" member is not allowed.
void TypeNameRefused(JsonReadContext& ctx, const Json& name);

/// The record's name for messages, or "value".
template <class T>
constexpr std::string_view TypeLabel() {
    if constexpr (JsonRecord<T>) {
        return T::JsonTypeName();
    } else {
        return "value";
    }
}

/// Writes the object behind a pointer, with "$type" when the settings call for it.
template <class T>
void WritePointee(Json& out, const T& value, JsonWriteContext& ctx) {
    if constexpr (std::is_polymorphic_v<T>) {
        if (typeid(value) != typeid(T)) {
            const JsonTypeRegistry* types = ctx.Settings().types;
            const auto* entry = types ? types->FindByType(typeid(T), typeid(value)) : nullptr;
            if (entry) {
                out = Json::object();
                out[kTypeMember] = entry->name;
                entry->writeMembers(out, static_cast<const void*>(&value), ctx);
                return;
            }
            if (types) UnregisteredTypeWritten(TypeLabel<T>(), typeid(value));
        }
    }
    JsonWriteValue(out, value, ctx);
}

/// A new object read from `in`, of the type its "$type" allows; null on failure.
template <class T>
std::unique_ptr<T> ReadNew(const Json& in, JsonReadContext& ctx) {
    if constexpr (std::is_polymorphic_v<T>) {
        const JsonTypeRegistry* types = ctx.Settings().types;
        const auto typeMember = types && in.is_object() ? in.find(kTypeMember) : in.end();
        if (typeMember != in.end()) {
            const auto* entry = typeMember->is_string()
                                    ? types->FindByName(typeid(T), typeMember->get_ref<const std::string&>())
                                    : nullptr;
            if (!entry) {
                TypeNameRefused(ctx, *typeMember);
                return nullptr;
            }
            std::unique_ptr<T> made(static_cast<T*>(entry->create()));
            if (!entry->readMembers(in, made.get(), ctx)) return nullptr;
            return made;
        }
    }
    if constexpr (std::is_abstract_v<T>) {
        ctx.Problem("no allowed type name for an abstract type");
        return nullptr;
    } else {
        auto made = std::make_unique<T>();
        if (!JsonReadValue(in, *made, ctx)) return nullptr;
        return made;
    }
}

// Shared by unique_ptr and shared_ptr.
template <class Ptr, class T>
struct PointerTraits {
    static constexpr bool kNullable = true;
    /// Writes `value` in its JSON form.
    static void Write(Json& out, const Ptr& value, JsonWriteContext& ctx) {
        if (value) {
            WritePointee(out, *value, ctx);
        } else {
            out = nullptr;
        }
    }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, Ptr& value, JsonReadContext& ctx) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        auto made = ReadNew<T>(in, ctx);
        if (!made) return false;
        value = std::move(made);
        return true;
    }
};

}  // namespace json_detail

template <class T>
struct JsonTraits<std::unique_ptr<T>> : json_detail::PointerTraits<std::unique_ptr<T>, T> {};

template <class T>
struct JsonTraits<std::shared_ptr<T>> : json_detail::PointerTraits<std::shared_ptr<T>, T> {};

}  // namespace eng
