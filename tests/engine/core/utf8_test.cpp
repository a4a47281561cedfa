/*
 * Checks the UTF-8 helpers: counting and cutting by code point, validity, case mapping, trimming,
 * splitting and replacing. Non-ASCII text is written as byte escapes, so the exact input doesn't
 * depend on the encoding of the source. Ill-formed bytes run through several cases, because the
 * helpers must keep them and stay inside the string.
 */
#include "engine/core/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "Tiếng Việt" + CJK + an emoji: 1-, 2-, 3- and 4-byte sequences.
const std::string kMixed = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";  // A é 中 😀 z

TEST(Utf8_Cuts, CountsAndCutsByCodePoint) {
    EXPECT_EQ(eng::Utf8Length(""), 0u);
    // 11 bytes but 5 code points, from sequences of 1, 2, 3, 4 and 1 bytes.
    EXPECT_EQ(eng::Utf8Length(kMixed), 5u);
    EXPECT_EQ(eng::Utf8Length("Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t"), 10u);  // Tiếng Việt
    struct Case {
        size_t max;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, ""}, {1, "A"}, {2, "A\xC3\xA9"}, {3, "A\xC3\xA9\xE4\xB8\xAD"},
        {4, "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"}, {5, kMixed}, {99, kMixed},
    };
    for (const auto& c : cases) {
        const std::string cut = eng::Utf8Truncate(kMixed, c.max);
        EXPECT_EQ(cut, c.expected) << c.max;
        // A cut inside a sequence would leave a partial character, so each prefix is also checked
        // for validity.
        EXPECT_TRUE(eng::IsValidUtf8(cut)) << c.max;
    }
    EXPECT_EQ(eng::Utf8Substring(kMixed, 1, 2), "\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(eng::Utf8Substring(kMixed, 3), "\xF0\x9F\x98\x80z");
    // A start beyond the end gives an empty string, where std::string::substr would throw.
    EXPECT_EQ(eng::Utf8Substring(kMixed, 9, 2), "");
}

TEST(Utf8_Cuts, IllFormedInputIsCountedBytewiseAndNeverOverrun) {
    // A 3-byte sequence cut short, a stray continuation byte, an overlong '/', a surrogate.
    const std::string bad = "a\xE4\xB8" "b\x80" "\xC0\xAF" "\xED\xA0\x80";
    EXPECT_FALSE(eng::IsValidUtf8(bad));
    // Two letters, then 2 bytes of the cut sequence, 1 stray byte, 2 of the overlong form and 3 of
    // the surrogate make 10: every bad byte counts as one unit.
    EXPECT_EQ(eng::Utf8Length(bad), 2u + 2u + 1u + 2u + 3u);
    // The limit counts units, so in ill-formed text a cut may fall between two bytes that belong
    // together.
    EXPECT_EQ(eng::Utf8Truncate(bad, 2), "a\xE4");
    EXPECT_EQ(eng::Utf8Truncate("\xE4\xB8", 5), "\xE4\xB8");  // truncated tail stays in bounds
    EXPECT_TRUE(eng::IsValidUtf8("\xEF\xBF\xBD"));            // a real U+FFFD
    EXPECT_FALSE(eng::IsValidUtf8("\xF4\x90\x80\x80"));       // above U+10FFFF
    EXPECT_TRUE(eng::IsValidUtf8(kMixed));
    std::string out;
    eng::Utf8Append(out, 0x1F600);
    // A surrogate isn't a valid code point on its own, so the replacement character U+FFFD is
    // appended in its place.
    eng::Utf8Append(out, 0xD800);
    EXPECT_EQ(out, "\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

TEST(Utf8_Case, InvariantMappingTable) {
    struct Case {
        std::string lower, upper;
    };
    // Rows are checked in both directions, so only pairs that map back to each other belong here;
    // one-way mappings are checked separately below.
    const std::vector<Case> cases = {
        {"hello, world 1", "HELLO, WORLD 1"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xBF", "\xC3\x89T\xC3\x89 \xC5\xB8"},                     // été ÿ -> ÉTÉ Ÿ
        {"ti\xE1\xBA\xBFng vi\xE1\xBB\x87t \xC4\x91\xC6\xA1\xC6\xB0",                        // tiếng việt đơư
         "TI\xE1\xBA\xBENG VI\xE1\xBB\x86T \xC4\x90\xC6\xA0\xC6\xAF"},
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91",                         // привет ё
         "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\x81"},
        {"\xCE\xB1\xCE\xB2\xCE\xB3 \xCE\xAC", "\xCE\x91\xCE\x92\xCE\x93 \xCE\x86"},            // αβγ ά
        {"\xC4\x9F\xC5\x9F\xC3\xA7\xC3\xB6\xC3\xBC", "\xC4\x9E\xC5\x9E\xC3\x87\xC3\x96\xC3\x9C"},  // ğşçöü
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eng::ToUpperInvariant(c.lower), c.upper);
        EXPECT_EQ(eng::ToLowerInvariant(c.upper), c.lower);
    }
    // The literal is split before the e because a hex escape takes every hex digit that follows,
    // and e would become part of it.
    EXPECT_EQ(eng::ToUpperInvariant("stra\xC3\x9F" "e"), "STRA\xC3\x9F" "E");  // ß has no one-letter capital
    // This mapping has no way back: the capital sigma's usual small letter is the ordinary sigma,
    // not the final one.
    EXPECT_EQ(eng::ToUpperInvariant("\xCF\x82"), "\xCE\xA3");                  // final sigma
    EXPECT_EQ(eng::ToUpperInvariant("\xC4\xB1"), "I");                         // dotless i
    EXPECT_EQ(eng::ToUpperInvariant("a\x80" "b"), "A\x80" "B");                // bad bytes kept
    // The ASCII versions leave every byte above 0x7F alone, so the accented letter keeps its case.
    EXPECT_EQ(eng::ToUpperAscii("ab\xC3\xA9"), "AB\xC3\xA9");
    EXPECT_EQ(eng::ToLowerAscii("AB\xC3\x89"), "ab\xC3\x89");
    EXPECT_TRUE(eng::EqualsIgnoreCaseAscii("PopupShop", "popupSHOP"));
    EXPECT_FALSE(eng::EqualsIgnoreCaseAscii("abc", "abd"));
    EXPECT_FALSE(eng::EqualsIgnoreCaseAscii("abc", "ab"));
}

TEST(Utf8_Text, TrimSplitReplace) {
    EXPECT_EQ(eng::Trim("  \t name \r\n"), "name");
    EXPECT_EQ(eng::Trim("\xC2\xA0\xE3\x80\x80name\xE2\x80\x83"), "name");  // no-break, ideographic, em spaces
    EXPECT_EQ(eng::Trim("   "), "");
    EXPECT_EQ(eng::TrimStart("  a "), "a ");
    EXPECT_EQ(eng::TrimEnd("  a "), "  a");
    // Empty pieces are kept by default, including the one after the last separator; passing true
    // drops them.
    EXPECT_EQ(eng::Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(eng::Split("a,,b,", ',', true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(eng::Split("a::b", "::"), (std::vector<std::string>{"a", "b"}));
    // Empty input still yields one piece, so callers that use the default can rely on a first
    // element.
    EXPECT_EQ(eng::Split("", ','), (std::vector<std::string>{""}));
    // An empty separator matches nothing and leaves the text whole, which avoids a search that
    // never advances.
    EXPECT_EQ(eng::Split("abc", ""), (std::vector<std::string>{"abc"}));
    // Inserted text isn't searched again; otherwise replacing "a" with "aa" would never finish.
    EXPECT_EQ(eng::Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(eng::Replace("x<name>y<name>", "<name>", "Bob"), "xBobyBob");
    EXPECT_EQ(eng::Replace("abc", "", "z"), "abc");
    EXPECT_TRUE(eng::StartsWith("M_Gold", "M_"));
    EXPECT_TRUE(eng::EndsWith("key$$", "$$"));
    // The suffix is longer than the text, so the lengths must be compared before one is subtracted
    // from the other, or the unsigned result would wrap.
    EXPECT_FALSE(eng::EndsWith("$", "$$"));
}

}  // namespace
