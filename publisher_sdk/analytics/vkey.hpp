#pragma once
// The key rules of the analytics records and the key conventions of the publisher's server.
//
// A record lists its fields once, each with its key attribute (VKeyAttribute): the key (the
// field's own name when Name is empty), Ignore (never in the key map) and RemoveIfNull (left out
// while null: an empty optional). The same list gives the stored form of the record, by field
// name, with which queued records are kept in the data pool:
//
//     struct VExampleLog : BaseVesmarLog {
//         std::string where;
//         std::optional<int32_t> currentLevel;
//         ZG_VLOG_FIELDS(VExampleLog, BaseVesmarLog,
//                        VKey("where", &VExampleLog::where, {"where$"}),
//                        VKey("currentLevel", &VExampleLog::currentLevel, kRemoveIfNull))
//     };
//
// Keys that end in "$" are the server's sort keys, those that end in "$$" its distribution keys.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/json/json.hpp"

namespace Vesmar::VesmarAnalytics {

/// A record's key map: key to a scalar value (text, number, boolean, enum integer) or null.
using KeyMap = eng::OrderedMap<std::string, eng::Json>;

struct VKeyAttribute {
    /// The attribute with the given properties (all default: the field's name, kept when null).
    constexpr VKeyAttribute(std::string_view name = {}, bool ignore = false, bool removeIfNull = false)
        : Name(name), Ignore(ignore), RemoveIfNull(removeIfNull) {}
    std::string_view Name;
    bool Ignore;
    bool RemoveIfNull;
};

/// A field left out of the key map.
inline constexpr VKeyAttribute kIgnore{"", true, false};
/// A field left out of the key map while null.
inline constexpr VKeyAttribute kRemoveIfNull{"", false, true};

/// One field of a record with its key attribute.
template <class C, class M>
struct VKeyField {
    std::string_view field;
    M C::*member;
    VKeyAttribute key;
};

/// The table entry of `member`, stored as `field`, with its key attribute.
template <class C, class M>
constexpr VKeyField<C, M> VKey(std::string_view field, M C::*member, VKeyAttribute key = {}) {
    return {field, member, key};
}

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class M>
eng::Json KeyValue(const M& value) {
    if constexpr (IsOptional<M>::value) {
        return value ? KeyValue(*value) : eng::Json(nullptr);
    } else if constexpr (std::is_enum_v<M>) {
        return eng::Json(static_cast<std::underlying_type_t<M>>(value));
    } else {
        return eng::Json(value);
    }
}

template <class R, class C, class M>
void PutKey(KeyMap& map, const R& record, const VKeyField<C, M>& entry) {
    if (entry.key.Ignore) return;
    eng::Json value = KeyValue(record.*entry.member);
    if (value.is_null() && entry.key.RemoveIfNull) return;
    map.insert_or_assign(std::string(entry.key.Name.empty() ? entry.field : entry.key.Name), std::move(value));
}

template <class C, class M>
constexpr auto StoredField(const VKeyField<C, M>& entry) {
    return eng::JsonField(entry.field, entry.member);
}

}  // namespace detail

/// Adds the keys of `table`'s fields of `record` to `map` (see the header).
template <class R, class Table>
void PutKeys(KeyMap& map, const R& record, const Table& table) {
    std::apply([&](const auto&... entry) { (detail::PutKey(map, record, entry), ...); }, table);
}

/// The stored form's field table of a key table.
template <class Table>
constexpr auto StoredFields(const Table& table) {
    return std::apply([](const auto&... entry) { return std::make_tuple(detail::StoredField(entry)...); }, table);
}

class MessageDecorator {
public:
    /// name + "$".
    static std::string AsSortKey(std::string_view name) { return std::string(name) + "$"; }
    /// name + "$$".
    static std::string AsDistKey(std::string_view name) { return std::string(name) + "$$"; }
    /// Sets `key` to `value` unless the key is there (a null value is stored); returns the map.
    static KeyMap& PutIfAbsent(KeyMap& map, const std::string& key, eng::Json value) {
        if (!map.contains(key)) map.insert_or_assign(key, std::move(value));
        return map;
    }
    /// Sets `key` to `value` unless the key is there or the value is null; returns the map.
    static KeyMap& PutIfAbsentAndNotNull(KeyMap& map, const std::string& key, eng::Json value) {
        if (!value.is_null()) PutIfAbsent(map, key, std::move(value));
        return map;
    }
};

}  // namespace Vesmar::VesmarAnalytics

/// A record's key table (see vkey.hpp) and its stored form: Base's fields, then these.
#define ZG_VLOG_FIELDS(Type, Base, ...)                                                           \
    using JsonRecordType = Type;                                                                  \
    static constexpr std::string_view JsonTypeName() { return #Type; }                            \
    static constexpr auto KeyFields() { return std::make_tuple(__VA_ARGS__); }                    \
    static constexpr auto JsonFields() {                                                          \
        return std::tuple_cat(std::make_tuple(::eng::JsonBaseFields<Base>{}),                     \
                              ::Vesmar::VesmarAnalytics::StoredFields(KeyFields()));              \
    }                                                                                             \
    void PutOwnKeys(::Vesmar::VesmarAnalytics::KeyMap& map) const override {                      \
        Base::PutOwnKeys(map);                                                                    \
        ::Vesmar::VesmarAnalytics::PutKeys(map, *this, KeyFields());                              \
    }
