/*
 * Pins the text produced by Format and FormatValue for numbers, strings, bools and characters, and
 * the warnings given for placeholders that can't be filled. Rows pair an expected text with a
 * deferred call, so the loops decide when the formatting runs. The tables are the contract: a
 * change to rounding, grouping or padding shows up as a row whose text no longer matches.
 */
#include "engine/core/format.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace {

using eng::Format;

// The call is stored rather than its result, so Format runs inside the loop of the test and not
// while the table is being built.
struct Case {
    std::string expected;
    std::function<std::string()> run;
};

// Each row: the expected text and the call that should make it.
#define ROW(expected, ...) Case{expected, [] { return Format(__VA_ARGS__); }}

// Rounding goes by the decimal digits and halves move away from zero: 1.005 with two places gives
// 1.01, although the nearest double lies slightly below 1.005. A comma after the last digit slot
// divides by a thousand, so 1234567 becomes 1,235 before the K. Hex width follows the argument's
// type: -1 prints as FF from an int8_t but as FFFFFFFF from an int. A positive alignment pads on
// the left and a negative one on the right.
TEST(Format_Placeholders, TableOfCases) {
    const std::vector<Case> cases = {
        ROW("v1.0.4", "v{0}.{1}.{2}", 1, 0, 4),
        ROW("UI/Screens/ScreenHome", "UI/Screens/{0}", "ScreenHome"),
        ROW("b a b", "{1} {0} {1}", std::string("a"), std::string_view("b")),
        ROW("{0} literal }", "{{0}} literal }}", 5),
        ROW("07:05", "{0:00}:{1:00}", 7, 5),
        ROW("03:09", "{0:D2}:{1:D2}", 3, 9),
        ROW("-05", "{0:D2}", -5),
        ROW("123", "{0:D2}", 123),
        ROW("007", "{0:D3}", 7),
        ROW("1,234,567", "{0:N0}", 1234567),
        ROW("-1,234,567", "{0:N0}", -1234567),
        ROW("1,234.57", "{0:N2}", 1234.567),
        ROW("1,234.5", "{0:N1}", 1234.45),  // halves away from zero
        ROW("999", "{0:N0}", 999),
        ROW("1,000", "{0:N0}", 999.5),
        ROW("1.3", "{0:0.#}", 1.25),
        ROW("2", "{0:0.#}", 2.0),
        ROW("0.1", "{0:0.#}", 0.05),
        ROW("-1.3", "{0:0.#}", -1.25),
        ROW("0", "{0:0.#}", -0.01),  // no negative zero
        ROW("1.01", "{0:0.00}", 1.005),
        ROW("3.0", "{0:0.0}", 3),
        ROW("0.5", "{0:0.##}", 0.5f),
        ROW("12.35", "{0:0.##}", 12.345),
        ROW("1,234,567", "{0:#,##0}", 1234567),
        ROW("0", "{0:#,##0}", 0),
        ROW("12", "{0:#,##0}", 12),
        ROW("", "{0:#}", 0),
        ROW("42", "{0:#}", 42),
        ROW("1,234.50", "{0:#,##0.00}", 1234.5),
        ROW("12.50", "{0:.00}", 12.5),
        ROW("005", "{0:000}", 5),
        ROW("-005", "{0:000}", -5),
        ROW("12345", "{0:000}", 12345),
        ROW("1235", "{0:0}", 1234.5),
        ROW("-1235", "{0:0}", -1234.5),
        ROW("1,235K", "{0:#,##0,K}", 1234567),
        ROW("50%", "{0:0%}", 0.5),
        ROW("5 pts", "{0:0 'pts'}", 5),
        ROW("(5)", "{0:0;(0)}", -5),
        ROW("none", "{0:0;(0);none}", 0),
        ROW("3", "{0:F0}", 2.5),
        ROW("-3", "{0:F0}", -2.5),
        ROW("1.50", "{0:F2}", 1.5),
        ROW("1.0", "{0:F1}", 1),
        ROW("0.10", "{0:F2}", 0.1f),
        ROW("FF", "{0:X}", 255),
        ROW("ff", "{0:x}", 255),
        ROW("0A", "{0:X2}", 10),
        ROW("FFFFFFFF", "{0:X}", -1),
        ROW("FF", "{0:X}", int8_t{-1}),
        ROW("FFFFFFFFFFFFFFFF", "{0:X}", int64_t{-1}),
        ROW("50 %", "{0:P0}", 0.5),
        ROW("12.50 %", "{0:P}", 0.125),
        ROW("0.5", "{0}", 0.5),
        ROW("0.1", "{0}", 0.1f),
        ROW("0.3", "{0}", 0.1 + 0.2),
        ROW("0.333333333333333", "{0}", 1.0 / 3.0),
        ROW("100000000000000000000", "{0}", 1e20),
        ROW("0.0001", "{0}", 1e-4),
        ROW("-2.5", "{0}", -2.5),
        ROW("0", "{0}", -0.0),
        ROW("NaN Infinity -Infinity", "{0} {1:F2} {2:N0}", std::nan(""), INFINITY, -INFINITY),
        ROW("1.23", "{0:G3}", 1.2345),
        ROW("True/False", "{0}/{1}", true, false),
        ROW("x", "{0}", 'x'),
        ROW("-9223372036854775808", "{0}", INT64_MIN),
        ROW("18446744073709551615", "{0:D}", UINT64_MAX),
        ROW("-9,223,372,036,854,775,808", "{0:N0}", INT64_MIN),
        ROW("  5|5  |", "{0,3}|{0,-3}|", 5),
        ROW("  ăâ", "{0,4}", "ăâ"),  // alignment counts code points
        ROW(" 07", "{0, 3 :00}", 7),
        ROW("abc", "{0:00}", "abc"),  // text ignores the specifier
        ROW("", "", 1),
        ROW("plain", "plain"),
        ROW("()", "({0})", static_cast<const char*>(nullptr)),
    };
    // A failure here names only the two texts, so the expected text is the way to find the row.
    for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected);
}

// A faulty placeholder stays in the output as written while the rest is still formatted: with the
// single argument "a", "{0} {1} b" becomes "a {1} b". A specifier that doesn't suit the value's
// type counts as faulty too, as with D2 on 1.5.
TEST(Format_Placeholders, BadPlaceholdersStayAndWarn) {
    struct Bad {
        std::string expected;
        std::function<std::string()> run;
        const char* warning;
    };
    const std::vector<Bad> cases = {
        {"a {1} b", [] { return Format("{0} {1} b", "a"); }, "missing argument"},
        {"x {0", [] { return Format("x {0", 1); }, "unclosed"},
        {"1 {", [] { return Format("{0} {", 1); }, "unclosed"},
        {"} 1", [] { return Format("} {0}", 1); }, "stray"},
        {"{a}", [] { return Format("{a}", 1); }, "bad placeholder"},
        {"{}", [] { return Format("{}", 1); }, "bad placeholder"},
        {"{0,}", [] { return Format("{0,}", 1); }, "bad placeholder"},
        {"{0:D2}", [] { return Format("{0:D2}", 1.5); }, "unsupported specifier"},
        {"{0:Q}", [] { return Format("{0:Q}", 1); }, "unsupported specifier"},
        {"{-1}", [] { return Format("{-1}", 1); }, "bad placeholder"},
    };
    for (const auto& c : cases) {
        // A new capture per row, opened before the call, so a warning from an earlier row can't
        // satisfy the check for this one.
        eng::LogCapture cap;
        EXPECT_EQ(c.run(), c.expected);
        // The expected text is streamed into the message because the check alone wouldn't tell
        // which row failed.
        EXPECT_TRUE(cap.Contains(c.warning, eng::LogLevel::Warning)) << c.expected;
    }
}

TEST(Format_Value, SingleValueWithSpecifier) {
    EXPECT_EQ(eng::FormatValue(1234567, "N0"), "1,234,567");
    EXPECT_EQ(eng::FormatValue(0.25f), "0.25");
    eng::LogCapture cap;
    // With no placeholder to leave in place, an unsupported specifier falls back to the plain form
    // of the value, 2.5, and still warns.
    EXPECT_EQ(eng::FormatValue(2.5, "D2"), "2.5");
    EXPECT_TRUE(cap.Contains("unsupported specifier", eng::LogLevel::Warning));
}

}  // namespace
