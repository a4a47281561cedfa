#pragma once
/// URL escaping: the form style of application/x-www-form-urlencoded bodies and plain
/// RFC 3986 percent-encoding. Both keep the unreserved characters (A-Z a-z 0-9 - . _ ~) and
/// write every other byte as "%" and two upper-case hex digits.

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Form-style escaping of a field name or value: a space becomes "+", so "+" itself becomes
/// "%2B".
std::string FormEscape(std::string_view text);

/// RFC 3986 percent-encoding: a space becomes "%20".
std::string PercentEncode(std::string_view text);

/// Undoes percent-encoding ("+" stays "+"). A "%" not followed by two hex digits gives none.
std::optional<std::string> PercentDecode(std::string_view text);

}  // namespace eng
