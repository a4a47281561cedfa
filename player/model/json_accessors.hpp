#pragma once
// The lenient accessors that game code uses on parsed JSON values (the sections of a record's
// CustomData, answers of the server): none of them throws, whatever the value holds.
//
//     int32_t day = ToInt(section["Day"]);       // 12 for 12, "12" or 12.7; -1 for "abc" or true
//     for (const std::string& key : GetKeys(section)) ...

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_value.hpp"

// ToInt (32-bit), ToLong (64-bit) and ToBoolean: integers as they are (a wider integer cut to its
// low 32 bits by ToInt), floats truncated toward zero (out of range or NaN: the most negative
// value), decimal texts parsed; every other kind, and text that does not parse, gives -1 (false
// for ToBoolean, which reads only true and false).
using eng::ToBoolean;
using eng::ToInt;
using eng::ToLong;

/// The member names of an object value, in member order; none for any other kind.
std::vector<std::string> GetKeys(const eng::Json& value);
/// Whether an object value has the member `key` (false for any other kind).
bool Contains(const eng::Json& value, std::string_view key);
