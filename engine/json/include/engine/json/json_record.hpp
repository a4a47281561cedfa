#pragma once
/// Records: types that list their JSON members once, in a static field table that serves both
/// writing (in table order) and reading (by name).
///
///     struct Progress {
///         int64_t GID = 0;
///         int32_t CurLevel = 0;
///         ZG_JSON_FIELDS(Progress, GID, CurLevel)
///     };
///
///     struct Account : Person {                    // the base's members come first
///         static inline const std::vector<std::string> KINDS{"a", "b"};
///         std::string Token;
///         std::shared_ptr<Progress> Progress;       // absent part: written as null
///         ZG_JSON_DERIVED_FIELDS(Account, Person, KINDS, Token, Progress)
///     };
///
///     struct Renamed {                              // member names that are not C++ names
///         int32_t level = 0;
///         ZG_JSON_TABLE(Renamed, eng::JsonField("level$", &Renamed::level))
///     };
///
/// A static data member in the table (KINDS above) is written at its place and never read, so
/// a record can put fixed lists in front of its fields. On reading, members are found by name
/// (exactly; ignoring ASCII case as a fallback when the settings say so), missing members keep
/// the field's value, unknown members are skipped, and the static members are ignored. Every
/// record type needs its own table: a derived type without one does not compile.

#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/json/json_traits.hpp"

namespace eng {

/// A member field and its JSON name.
template <class C, class M>
struct JsonMemberField {
    std::string_view name;
    M C::*member;
};

/// A static data member written under a JSON name and never read.
template <class M>
struct JsonStaticField {
    std::string_view name;
    const M* value;
};

/// All members of base record `B`, at this place of the table.
template <class B>
struct JsonBaseFields {};

/// A table entry for member `member` under `name`.
template <class C, class M>
constexpr JsonMemberField<C, M> JsonField(std::string_view name, M C::*member) {
    return {name, member};
}

/// A table entry for static member `value` under `name` (written only).
template <class M>
constexpr JsonStaticField<M> JsonField(std::string_view name, const M* value) {
    return {name, value};
}

/// A type with its own field table (from the ZG_JSON_* macros).
template <class T>
concept JsonRecord = requires {
    typename T::JsonRecordType;
    T::JsonFields();
} && std::is_same_v<typename T::JsonRecordType, T>;

namespace json_detail {

/// The member named `name` (or, when the settings allow, named so ignoring case), or null.
const Json* FindMember(const Json& object, std::string_view name, const JsonSettings& settings);

template <class T>
void WriteMembers(Json& object, const T& value, JsonWriteContext& ctx);
template <class T>
bool ReadMembers(const Json& object, T& value, JsonReadContext& ctx);

/// Writes one table entry: a member, a static member, or a base's members.
template <class T, class C, class M>
void WriteEntry(Json& object, const T& value, const JsonMemberField<C, M>& field, JsonWriteContext& ctx) {
    JsonWriteValue(object[std::string(field.name)], value.*field.member, ctx);
}
template <class T, class M>
void WriteEntry(Json& object, const T&, const JsonStaticField<M>& field, JsonWriteContext& ctx) {
    JsonWriteValue(object[std::string(field.name)], *field.value, ctx);
}
template <class T, class B>
void WriteEntry(Json& object, const T& value, const JsonBaseFields<B>&, JsonWriteContext& ctx) {
    WriteMembers<B>(object, static_cast<const B&>(value), ctx);
}

/// Reads one table entry; false once the read has failed.
template <class T, class C, class M>
bool ReadEntry(const Json& object, T& value, const JsonMemberField<C, M>& field, JsonReadContext& ctx) {
    if (const Json* member = FindMember(object, field.name, ctx.Settings())) {
        JsonReadContext::Scope scope(ctx, field.name);
        JsonReadValue(*member, value.*field.member, ctx);
    }
    return !ctx.Failed();
}
template <class T, class M>
bool ReadEntry(const Json&, T&, const JsonStaticField<M>&, JsonReadContext&) {
    return true;
}
template <class T, class B>
bool ReadEntry(const Json& object, T& value, const JsonBaseFields<B>&, JsonReadContext& ctx) {
    return ReadMembers<B>(object, static_cast<B&>(value), ctx);
}

/// Appends the members of record `T` (base members first) to `object`.
template <class T>
void WriteMembers(Json& object, const T& value, JsonWriteContext& ctx) {
    static_assert(JsonRecord<T>, "WriteMembers needs a record with its own field table");
    std::apply([&](const auto&... entry) { (WriteEntry(object, value, entry, ctx), ...); }, T::JsonFields());
}

/// Reads the members of record `T` from `object`; false once the read has failed.
template <class T>
bool ReadMembers(const Json& object, T& value, JsonReadContext& ctx) {
    static_assert(JsonRecord<T>, "ReadMembers needs a record with its own field table");
    return std::apply([&](const auto&... entry) { return (ReadEntry(object, value, entry, ctx) && ...); },
                      T::JsonFields());
}

}  // namespace json_detail

template <JsonRecord T>
struct JsonTraits<T> {
    /// Writes `value` in its JSON form.
    static void Write(Json& out, const T& value, JsonWriteContext& ctx) {
        out = Json::object();
        json_detail::WriteMembers(out, value, ctx);
    }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, T& value, JsonReadContext& ctx) {
        if (!in.is_object()) {
            json_detail::KindProblem(ctx, "an object", in);
            return false;
        }
        return json_detail::ReadMembers(in, value, ctx);
    }
};

}  // namespace eng

// Field tables. Each defines JsonRecordType, JsonTypeName() and JsonFields() in the class.
#define ZG_JSON_FIELDS(Type, ...)                                                                 \
    using JsonRecordType = Type;                                                                  \
    static constexpr std::string_view JsonTypeName() { return #Type; }                            \
    static constexpr auto JsonFields() {                                                          \
        return std::make_tuple(ZG_JSON_DETAIL_FOR_EACH(ZG_JSON_DETAIL_FIELD, __VA_ARGS__));      \
    }

#define ZG_JSON_DERIVED_FIELDS(Type, Base, ...)                                                   \
    using JsonRecordType = Type;                                                                  \
    static constexpr std::string_view JsonTypeName() { return #Type; }                            \
    static constexpr auto JsonFields() {                                                          \
        return std::make_tuple(::eng::JsonBaseFields<Base>{} __VA_OPT__(                          \
            , ZG_JSON_DETAIL_FOR_EACH(ZG_JSON_DETAIL_FIELD, __VA_ARGS__)));                       \
    }

#define ZG_JSON_TABLE(Type, ...)                                                                  \
    using JsonRecordType = Type;                                                                  \
    static constexpr std::string_view JsonTypeName() { return #Type; }                            \
    static constexpr auto JsonFields() { return std::make_tuple(__VA_ARGS__); }

#define ZG_JSON_DETAIL_FIELD(name) ::eng::JsonField(#name, &JsonRecordType::name)

// Applies a macro to each argument (up to 64), separated by commas.
#define ZG_JSON_DETAIL_PARENS ()
#define ZG_JSON_DETAIL_EXPAND(...) \
    ZG_JSON_DETAIL_EXPAND3(ZG_JSON_DETAIL_EXPAND3(ZG_JSON_DETAIL_EXPAND3(ZG_JSON_DETAIL_EXPAND3(__VA_ARGS__))))
#define ZG_JSON_DETAIL_EXPAND3(...) \
    ZG_JSON_DETAIL_EXPAND2(ZG_JSON_DETAIL_EXPAND2(ZG_JSON_DETAIL_EXPAND2(ZG_JSON_DETAIL_EXPAND2(__VA_ARGS__))))
#define ZG_JSON_DETAIL_EXPAND2(...) \
    ZG_JSON_DETAIL_EXPAND1(ZG_JSON_DETAIL_EXPAND1(ZG_JSON_DETAIL_EXPAND1(ZG_JSON_DETAIL_EXPAND1(__VA_ARGS__))))
#define ZG_JSON_DETAIL_EXPAND1(...) __VA_ARGS__
#define ZG_JSON_DETAIL_FOR_EACH(macro, ...) \
    __VA_OPT__(ZG_JSON_DETAIL_EXPAND(ZG_JSON_DETAIL_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ZG_JSON_DETAIL_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(, ZG_JSON_DETAIL_FOR_EACH_AGAIN ZG_JSON_DETAIL_PARENS(macro, __VA_ARGS__))
#define ZG_JSON_DETAIL_FOR_EACH_AGAIN() ZG_JSON_DETAIL_FOR_EACH_STEP
