#pragma once
/// How each C++ type maps to JSON: `JsonTraits<T>` with a `Write` and a `Read`.
///
/// Built in: bool; integers (written as JSON integers, 64-bit exact); float and double (written
/// as JSON floats, so 3.0 stays apart from 3); std::string; enums (as their integer); DateTime
/// (text in the dialect's date format); Json itself (any value, null included); std::vector;
/// OrderedMap (ordered_map.hpp) with text or integer keys (integer keys as decimal text); std::optional. Records
/// (json_record.hpp), pointers (json_pointer.hpp) and JsonInString (json_in_string.hpp) add to it.
///
/// The integer rule (one rule for every integer field and element): a JSON integer in the
/// type's range, a JSON float with no fraction in range (3.0 reads as 3), or a text that is a
/// plain decimal integer in range ("3" reads as 3). Anything else (3.5, "3a", true, an
/// out-of-range number) does not read. Floats take any finite JSON number or decimal text in the
/// type's range ("nan", "inf" and 1e39 for a float do not read); NaN and infinities, which JSON
/// cannot hold, are written as 0 with one error line, so that what is written always reads back.
/// Bools take only true and false; texts only JSON strings.
///
/// A custom hook for a type is a full specialisation:
///
///     template <> struct eng::JsonTraits<Money> {
///         static void Write(Json& out, const Money& v, JsonWriteContext&) { out = v.cents; }
///         static bool Read(const Json& in, Money& v, JsonReadContext& ctx) {
///             if (!in.is_number_integer()) { ctx.Problem("expected cents"); return false; }
///             v.cents = in.get<int64_t>();
///             return true;
///         }
///     };
///
/// `Read` returns false only after noting the reason with `ctx.Problem`, and then leaves the
/// value as it was. A type whose JSON form may be null declares `static constexpr bool
/// kNullable = true;` and handles null itself; for all others the engine keeps the default on
/// null (or fails in strict mode) before `Read` is called.

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/json/json_context.hpp"
#include "engine/json/json_value.hpp"
#include "engine/json/ordered_map.hpp"

namespace eng {

template <class T>
struct JsonTraits {
    static_assert(sizeof(T) == 0,
                  "no JSON mapping for this type: give it ZG_JSON_FIELDS (a derived record needs its own "
                  "ZG_JSON_DERIVED_FIELDS) or specialise eng::JsonTraits");
};

/// Types whose JSON form may be null (their traits read null themselves).
template <class T>
concept JsonNullable = requires { requires JsonTraits<T>::kNullable; };

/// Writes `value` into `out` through its traits.
template <class T>
void JsonWriteValue(Json& out, const T& value, JsonWriteContext& ctx) {
    JsonTraits<T>::Write(out, value, ctx);
}

/// Reads `in` into `value` through its traits; false leaves `value` as it was. Null for a type
/// that cannot be null reads nothing (a problem only in strict mode).
template <class T>
bool JsonReadValue(const Json& in, T& value, JsonReadContext& ctx) {
    if constexpr (!JsonNullable<T>) {
        if (in.is_null()) {
            if (ctx.Settings().strict) ctx.Problem("null where a value is needed");
            return false;
        }
    }
    return JsonTraits<T>::Read(in, value, ctx);
}

namespace json_detail {

/// The integer rule for a signed value in [min, max].
bool ReadSigned(const Json& in, int64_t min, int64_t max, int64_t& out, JsonReadContext& ctx);
/// The integer rule for an unsigned value up to `max`.
bool ReadUnsigned(const Json& in, uint64_t max, uint64_t& out, JsonReadContext& ctx);
/// Any finite JSON number, or a decimal text of one.
bool ReadDouble(const Json& in, double& out, JsonReadContext& ctx);
/// A double read into a float: false (noted) beyond a float's range.
bool FitsFloat(double value, JsonReadContext& ctx);
/// A finite double as itself; NaN and infinities, which JSON cannot hold, as 0 (logged once).
Json DoubleToJson(double value);
/// A float as the double of its shortest text (non-finite ones as DoubleToJson).
Json FloatToJson(float value);
/// A date-time as text in the dialect's date format.
void WriteDateTime(Json& out, const DateTime& value, const JsonSettings& settings);
/// A date-time from text in the dialect's date format.
bool ReadDateTime(const Json& in, DateTime& out, JsonReadContext& ctx);
/// Notes "expected <expected>, got <kind of got>".
void KindProblem(JsonReadContext& ctx, std::string_view expected, const Json& got);

/// The integer rule for integer type I.
template <class I>
bool ReadInteger(const Json& in, I& value, JsonReadContext& ctx) {
    if constexpr (std::is_signed_v<I>) {
        int64_t v = 0;
        if (!ReadSigned(in, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), v, ctx)) return false;
        value = static_cast<I>(v);
    } else {
        uint64_t v = 0;
        if (!ReadUnsigned(in, std::numeric_limits<I>::max(), v, ctx)) return false;
        value = static_cast<I>(v);
    }
    return true;
}

/// A map key as member-name text.
template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_convertible_v<K, std::string>) {
        return key;
    } else {
        static_assert(std::is_integral_v<K>, "map keys are texts or integers");
        return std::to_string(key);
    }
}

/// A member name as a map key.
template <class K>
bool ParseKey(const std::string& text, K& key, JsonReadContext& ctx) {
    if constexpr (std::is_convertible_v<std::string, K>) {
        key = text;
        return true;
    } else {
        return ReadInteger(Json(text), key, ctx);
    }
}

}  // namespace json_detail

template <>
struct JsonTraits<bool> {
    /// Writes `value` in its JSON form.
    static void Write(Json& out, bool value, JsonWriteContext&) { out = value; }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, bool& value, JsonReadContext& ctx) {
        if (!in.is_boolean()) {
            json_detail::KindProblem(ctx, "true or false", in);
            return false;
        }
        value = in.get<bool>();
        return true;
    }
};

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
struct JsonTraits<T> {
    /// Writes `value` in its JSON form.
    static void Write(Json& out, T value, JsonWriteContext&) {
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<int64_t>(value);
        } else {
            out = static_cast<uint64_t>(value);
        }
    }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, T& value, JsonReadContext& ctx) { return json_detail::ReadInteger(in, value, ctx); }
};

template <class T>
    requires std::is_enum_v<T>
struct JsonTraits<T> {
    using Underlying = std::underlying_type_t<T>;
    /// Writes `value` in its JSON form.
    static void Write(Json& out, T value, JsonWriteContext& ctx) {
        JsonWriteValue(out, static_cast<Underlying>(value), ctx);
    }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, T& value, JsonReadContext& ctx) {
        Underlying raw{};
        if (!json_detail::ReadInteger(in, raw, ctx)) return false;
        value = static_cast<T>(raw);
        return true;
    }
};

template <class T>
    requires std::floating_point<T>
struct JsonTraits<T> {
    /// Writes `value` in its JSON form.
    static void Write(Json& out, T value, JsonWriteContext&) {
        if constexpr (std::is_same_v<T, float>) {
            out = json_detail::FloatToJson(value);
        } else {
            out = json_detail::DoubleToJson(static_cast<double>(value));
        }
    }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, T& value, JsonReadContext& ctx) {
        double v = 0;
        if (!json_detail::ReadDouble(in, v, ctx)) return false;
        if constexpr (std::is_same_v<T, float>) {
            if (!json_detail::FitsFloat(v, ctx)) return false;
        }
        value = static_cast<T>(v);
        return true;
    }
};

template <>
struct JsonTraits<std::string> {
    /// Writes `value` in its JSON form.
    static void Write(Json& out, const std::string& value, JsonWriteContext&) { out = value; }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, std::string& value, JsonReadContext& ctx) {
        if (!in.is_string()) {
            json_detail::KindProblem(ctx, "text", in);
            return false;
        }
        value = in.get_ref<const std::string&>();
        return true;
    }
};

template <>
struct JsonTraits<DateTime> {
    /// Writes `value` in its JSON form.
    static void Write(Json& out, const DateTime& value, JsonWriteContext& ctx) {
        json_detail::WriteDateTime(out, value, ctx.Settings());
    }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, DateTime& value, JsonReadContext& ctx) {
        return json_detail::ReadDateTime(in, value, ctx);
    }
};

/// A free JSON value: written and read as it is, null included.
template <>
struct JsonTraits<Json> {
    static constexpr bool kNullable = true;
    /// Writes `value` in its JSON form.
    static void Write(Json& out, const Json& value, JsonWriteContext&) { out = value; }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, Json& value, JsonReadContext&) {
        value = in;
        return true;
    }
};

template <class T, class A>
struct JsonTraits<std::vector<T, A>> {
    /// Writes `value` in its JSON form.
    static void Write(Json& out, const std::vector<T, A>& value, JsonWriteContext& ctx) {
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        items.reserve(value.size());
        for (const auto& item : value) {
            items.emplace_back();
            JsonWriteValue<T>(items.back(), item, ctx);
        }
    }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, std::vector<T, A>& value, JsonReadContext& ctx) {
        if (!in.is_array()) {
            json_detail::KindProblem(ctx, "a list", in);
            return false;
        }
        std::vector<T, A> items;
        items.reserve(in.size());
        size_t index = 0;
        for (const Json& element : in) {
            JsonReadContext::Scope scope(ctx, index++);
            T item{};
            if (JsonReadValue(element, item, ctx)) {
                items.push_back(std::move(item));
            } else if (ctx.Failed()) {
                return false;
            }
        }
        value = std::move(items);
        return true;
    }
};

template <class K, class V>
struct JsonTraits<OrderedMap<K, V>> {
    /// Writes `value` in its JSON form.
    static void Write(Json& out, const OrderedMap<K, V>& value, JsonWriteContext& ctx) {
        out = Json::object();
        // Distinct text or integer keys have distinct texts: their members are appended
        // without a search by name, which would cost n * n steps for a large map.
        constexpr bool kDistinctTexts = std::is_same_v<K, std::string> || std::is_integral_v<K>;
        auto& members = out.get_ref<Json::object_t&>();
        if constexpr (kDistinctTexts) members.reserve(value.size());
        for (const auto& [key, item] : value) {
            if constexpr (kDistinctTexts) {
                members.emplace_back(json_detail::KeyText(key), nullptr);
                JsonWriteValue(members.back().second, item, ctx);
            } else {
                JsonWriteValue(out[json_detail::KeyText(key)], item, ctx);
            }
        }
    }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, OrderedMap<K, V>& value, JsonReadContext& ctx) {
        if (!in.is_object()) {
            json_detail::KindProblem(ctx, "an object", in);
            return false;
        }
        // Member names are distinct, and so are text keys; integer keys may still repeat
        // ("7" and "07"), and the first one stays. Entries are appended without a search by
        // key, which would cost n * n steps for a large object.
        OrderedMap<K, V> items;
        [[maybe_unused]] std::unordered_set<std::conditional_t<std::is_integral_v<K>, K, int>> seen;
        for (const auto& [name, element] : in.get_ref<const Json::object_t&>()) {
            JsonReadContext::Scope scope(ctx, name);
            K key{};
            V item{};
            if (json_detail::ParseKey(name, key, ctx) && JsonReadValue(element, item, ctx)) {
                if constexpr (std::is_same_v<K, std::string>) {
                    items.AppendDistinct(std::move(key), std::move(item));
                } else if constexpr (std::is_integral_v<K>) {
                    if (seen.insert(key).second) items.AppendDistinct(std::move(key), std::move(item));
                } else {
                    items.emplace(std::move(key), std::move(item));
                }
            } else if (ctx.Failed()) {
                return false;
            }
        }
        value = std::move(items);
        return true;
    }
};

/// Absent is written as null; null reads as absent; a present value reads into a fresh T.
template <class T>
struct JsonTraits<std::optional<T>> {
    static constexpr bool kNullable = true;
    /// Writes `value` in its JSON form.
    static void Write(Json& out, const std::optional<T>& value, JsonWriteContext& ctx) {
        if (value) {
            JsonWriteValue(out, *value, ctx);
        } else {
            out = nullptr;
        }
    }
    /// Reads `in` into `value`; false (with the problem noted) leaves it unchanged.
    static bool Read(const Json& in, std::optional<T>& value, JsonReadContext& ctx) {
        if (in.is_null()) {
            value.reset();
            return true;
        }
        T item{};
        if (!JsonReadValue(in, item, ctx)) return false;
        value = std::move(item);
        return true;
    }
};

}  // namespace eng
