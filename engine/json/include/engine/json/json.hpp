#pragma once
/// JSON mapping of records, over nlohmann ordered_json.
///
/// A record lists its fields once (json_record.hpp):
///
///     struct Gttg {
///         std::string Name;
///         int32_t Val = 0;
///         eng::DateTime LastUpdate;
///         ZG_JSON_FIELDS(Gttg, Name, Val, LastUpdate)
///     };
///
///     std::string text = eng::ToJsonText(gttg);              // members in table order
///     std::optional<Gttg> back = eng::FromJsonText<Gttg>(text); // none for malformed text
///
/// Rules of the default dialect: members are written in table order, absent parts (empty
/// optional and pointers) as null; on reading, members are found by name, missing ones keep
/// the field's value, unknown ones are skipped, null clears a nullable part and leaves any other
/// field alone, and a member of the wrong kind keeps the field's value. 64-bit integers are
/// exact and integers stay apart from floats (the integer rule is in json_traits.hpp).
///
/// Nothing here throws into the caller: malformed text gives none, and a read that kept
/// defaults or failed logs one warning naming the first problem and its path (never values).
/// The publisher SDK reads and writes with `JsonSettings::Sdk(types)` instead (json_settings.hpp).

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/call_logged.hpp"
#include "engine/json/json_context.hpp"
#include "engine/json/json_in_string.hpp"
#include "engine/json/json_pointer.hpp"
#include "engine/json/json_record.hpp"
#include "engine/json/json_settings.hpp"
#include "engine/json/json_traits.hpp"
#include "engine/json/json_types.hpp"
#include "engine/json/json_value.hpp"

namespace eng {
namespace json_detail {

/// Logs the problems of one read, once.
void ReportRead(const JsonReadContext& ctx, std::string_view typeName, bool ok);
/// "JSON: reading <type>", the name an exception thrown by a traits hook is logged under.
template <class T>
std::string Doing(const char* what) {
    return "JSON: " + std::string(what) + " " + std::string(TypeLabel<T>());
}

}  // namespace json_detail

/// The JSON value of `value`.
template <class T>
Json ToJson(const T& value, const JsonSettings& settings = JsonSettings::Default()) {
    Json out;
    const bool clean = CallLogged([] { return json_detail::Doing<T>("writing"); }, [&] {
        JsonWriteContext ctx(settings);
        JsonWriteValue(out, value, ctx);
    });
    if (!clean) out = nullptr;
    return out;
}

/// The compact JSON text of `value`.
template <class T>
std::string ToJsonText(const T& value, const JsonSettings& settings = JsonSettings::Default()) {
    return DumpJson(ToJson(value, settings));
}

/// Reads `in` into `value`. False when nothing could be read (wrong kind at the top, null for
/// a value that cannot be null) or, in strict mode, when any member failed; then `value` may be
/// partly read. Problems are logged once.
template <class T>
bool ReadJson(const Json& in, T& value, const JsonSettings& settings = JsonSettings::Default()) {
    bool ok = false;
    CallLogged([] { return json_detail::Doing<T>("reading"); }, [&] {
        JsonReadContext ctx(settings);
        ok = JsonReadValue(in, value, ctx) && !ctx.Failed();
        if (!ok && ctx.ProblemCount() == 0) ctx.Problem(in.is_null() ? "null where a value is needed" : "unreadable");
        json_detail::ReportRead(ctx, json_detail::TypeLabel<T>(), ok);
    });
    return ok;
}

/// A new T read from `in`, or none (see ReadJson).
template <class T>
std::optional<T> FromJson(const Json& in, const JsonSettings& settings = JsonSettings::Default()) {
    T value{};
    if (!ReadJson(in, value, settings)) return std::nullopt;
    return value;
}

/// A new T read from JSON text, or none for malformed text or a failed read (logged once).
template <class T>
std::optional<T> FromJsonText(std::string_view text, const JsonSettings& settings = JsonSettings::Default()) {
    const auto json = ParseJson(text);
    if (!json) return std::nullopt;
    return FromJson<T>(*json, settings);
}

}  // namespace eng
