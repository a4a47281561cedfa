#pragma once
// Text forms of call arguments for the call log (see call_log.hpp for the rules).

#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>

namespace eng::sdk::detail {

/// Shortest round-trip text of a double ("0.5", "1e-06").
inline std::string Text(double v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

/// "true" or "false".
inline std::string Text(bool v) { return v ? "true" : "false"; }

/// Decimal text of an integer.
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
inline std::string Text(T v) {
    return std::to_string(v);
}

/// What the call log shows for a secret: "<redacted>", or "" when it is empty.
inline std::string Redacted(const std::string& secret) { return secret.empty() ? "" : "<redacted>"; }

}  // namespace eng::sdk::detail
