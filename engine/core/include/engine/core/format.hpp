#pragma once
/// Composite text formatting with numbered placeholders, culture-invariant.
///
/// `Format("{0} of {1:D2}", a, b)` fills "{index[,alignment][:specifier]}" placeholders from the
/// arguments; "{{" and "}}" stand for literal braces. A positive alignment pads on the left to
/// that many code points, a negative one on the right. A bad placeholder (index out of range,
/// no closing brace, stray "}", unknown or unsuitable specifier) stays in the text as written and a
/// warning is logged; nothing throws.
///
/// Numbers: without a specifier, integers print as is, doubles with up to 15 significant digits and
/// floats in their shortest round-trip form, always in fixed notation with trailing zeros
/// trimmed ("0.5", "100000000000000000000"); bools print True/False. Standard specifiers: Dn (integers,
/// zero-padded), Fn and Nn (fixed decimals; N adds "," thousands separators), Pn (percent, "50.00 %"),
/// Xn/xn (hex; negatives as the two's complement of the argument's own width), Gn (n significant
/// digits). Anything else is a custom pattern of 0 (digit or zero), # (digit if any), '.', ','
/// (grouping between digits, or divide by 1000 just before the decimal point), '%', quoted or
/// backslash-escaped literals and ';' sections (positive;negative;zero). Rounding to a number of
/// decimals sends halves away from zero, working from the 15 significant digits of a double, so
/// 1.25 with "0.#" gives "1.3". Zero after rounding never shows a minus sign. Strings and bools
/// ignore the specifier.

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

/// One argument of Format: a number, bool or a view of text (valid for the duration of the call).
class FormatArg {
public:
    using Value = std::variant<int64_t, uint64_t, float, double, bool, std::string_view>;

    /// Any signed integer (remembers its width for hex output).
    template <std::signed_integral T>
        requires(!std::same_as<T, char>)
    FormatArg(T v) noexcept : value_(static_cast<int64_t>(v)), bits_(sizeof(T) * 8) {}
    /// Any unsigned integer.
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) noexcept : value_(static_cast<uint64_t>(v)), bits_(sizeof(T) * 8) {}
    /// A single character, printed as text.
    FormatArg(const char& c) noexcept : value_(std::string_view(&c, 1)) {}
    /// A bool, printed as True/False.
    FormatArg(bool v) noexcept : value_(v) {}
    /// A float, printed in its shortest round-trip form.
    FormatArg(float v) noexcept : value_(v) {}
    /// A double, printed with up to 15 significant digits.
    FormatArg(double v) noexcept : value_(v) {}
    /// Text; null prints as nothing.
    FormatArg(const char* s) noexcept : value_(std::string_view(s ? s : "")) {}
    /// Text.
    FormatArg(std::string_view s) noexcept : value_(s) {}
    /// Text.
    FormatArg(const std::string& s) noexcept : value_(std::string_view(s)) {}

    /// The stored value.
    const Value& Get() const noexcept { return value_; }
    /// Width in bits of an integer argument (64 otherwise).
    int Bits() const noexcept { return bits_; }

private:
    Value value_;
    int bits_ = 64;
};

/// Fills the placeholders of `fmt` from `args`.
std::string FormatArgs(std::string_view fmt, std::span<const FormatArg> args);

/// Fills the placeholders of `fmt` from the arguments.
template <typename... Args>
std::string Format(std::string_view fmt, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatArgs(fmt, std::span<const FormatArg>(list.data(), list.size()));
}

/// One value with a specifier, as "{0:specifier}" would show it; an unusable specifier logs a warning and gives
/// the value's plain form.
std::string FormatValue(const FormatArg& value, std::string_view specifier = {});

}  // namespace eng
