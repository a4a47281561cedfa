#pragma once
/// The JSON value type of the engine (nlohmann ordered_json: objects keep their member order)
/// and the lenient helpers that game code uses on parsed values: parse and dump that never
/// throw, and the `ToInt` / `ToLong` / `ToBoolean` accessors.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

/// A JSON value whose objects keep insertion order. Integers (signed and unsigned 64-bit)
/// stay apart from floating-point numbers.
using Json = nlohmann::ordered_json;

/// Deepest nesting of arrays and objects that `ParseJson` accepts.
inline constexpr size_t kMaxJsonDepth = 256;

/// Parses `text`; malformed text, or nesting deeper than kMaxJsonDepth, gives none and logs one
/// warning with the byte offset (never the text itself).
std::optional<Json> ParseJson(std::string_view text);

/// Parses `text` without logging; on failure `error` (when given) receives the reason.
std::optional<Json> TryParseJson(std::string_view text, std::string* error = nullptr);

/// Compact text of `value` (no blanks). Never throws: invalid UTF-8 in strings is replaced.
std::string DumpJson(const Json& value);

/// A short name of the value's kind for messages ("null", "text", "an integer", ...).
std::string_view JsonKindName(const Json& value);

/// 32-bit reading of any value: an integer in range unchanged, a wider integer cut to its low
/// 32 bits, a float truncated toward zero (out of range: INT32_MIN), a text holding a decimal
/// 32-bit integer parsed; any other value, or a text that does not parse, gives `fallback`.
int32_t ToInt(const Json& value, int32_t fallback = -1);

/// 64-bit reading of any value: integers unchanged (unsigned above INT64_MAX: INT64_MIN), a
/// float truncated toward zero (out of range: INT64_MIN), a text holding a decimal 64-bit
/// integer parsed; anything else gives `fallback`.
int64_t ToLong(const Json& value, int64_t fallback = -1);

/// The value when it is a bool, else `fallback` (so the number 1 reads as false).
bool ToBoolean(const Json& value, bool fallback = false);

}  // namespace eng
