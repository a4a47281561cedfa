// Base64, URL escaping, hex, SHA-1 and random identifiers.
#include <gtest/gtest.h>

#include <set>

#include "engine/codec/base64.hpp"
#include "engine/codec/hash.hpp"
#include "engine/codec/random_bytes.hpp"
#include "engine/codec/url.hpp"

namespace {

struct TextPair {
    std::string_view in;
    std::string_view out;
};

// Lengths 0 to 6 pass through the three endings in turn: no pad, two pads, one pad.
TEST(Codec_Base64, Rfc4648VectorsBothWays) {
    const TextPair vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},     {"foo", "Zm9v"},
                                {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        EXPECT_EQ(eng::Base64Encode(eng::AsBytes(v.in)), v.out) << v.in;
        const auto back = eng::Base64Decode(v.out);
        ASSERT_TRUE(back.has_value()) << v.out;
        EXPECT_EQ(eng::AsText(*back), v.in);
    }
}

TEST(Codec_Base64, RoundTripsEveryByteValue) {
    eng::Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
    // 37 leaves a remainder of 1 when divided by 3, so the lengths 0, 37, 74 and on up to 222
    // cycle through remainders 0, 1 and 2, and with them through the padding forms.
    for (size_t n = 0; n <= all.size(); n += 37) {
        const eng::ByteView part = eng::ByteView(all).first(n);
        const auto back = eng::Base64Decode(eng::Base64Encode(part));
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(std::equal(back->begin(), back->end(), part.begin(), part.end()));
    }
}

// Strict decoding leaves a byte string just one accepted spelling. One byte fills 8 of the 12 bits
// in two letters, so the last 4 must be zero: g is 100000 and passes, while h is 100001 and is
// refused. With one pad the last 2 bits must be zero, which 9, 111101, breaks.
TEST(Codec_Base64, DecodeIsStrict) {
    const std::string_view rejected[] = {
        "Zg",          // missing padding
        "Zg=",         // length not a multiple of four
        "Zm9v\n",      // trailing line break
        " Zm9v",       // leading blank
        "Zm 9",        // blank inside
        "Zm9v\r\nYmFy",  // line-wrapped
        "====",        // padding only
        "Z===",        // three pads
        "Zg=a",        // pad before a letter
        "Zg==Zg==",    // pad in the middle
        "Zm9v-_==",    // URL-safe alphabet
        "Zm9vYmF*",    // letter outside the alphabet
        "Zh==",        // leftover bits set in the last letter
        "Zm9=",        // leftover bits set with one pad
    };
    for (const auto text : rejected) EXPECT_FALSE(eng::Base64Decode(text).has_value()) << '"' << text << '"';
}

TEST(Codec_Url, EscapingTable) {
    // Form escaping turns a blank into a plus, so a real plus has to become %2B. Text beyond ASCII
    // is escaped byte by byte, which makes two escapes of one accented letter.
    const TextPair form[] = {{"a b", "a+b"},
                             {"a+b", "a%2Bb"},
                             {"AZaz09-._~", "AZaz09-._~"},
                             {"=&/?*%", "%3D%26%2F%3F%2A%25"},
                             {"\xC3\xA9", "%C3%A9"},
                             {"", ""}};
    for (const auto& v : form) EXPECT_EQ(eng::FormEscape(v.in), v.out) << v.in;

    // Here a blank becomes %20 instead; the unreserved marks - . _ ~ stay as they are in both
    // forms.
    const TextPair percent[] = {{"a b", "a%20b"}, {"a+b", "a%2Bb"}, {"AZaz09-._~", "AZaz09-._~"}, {"\n", "%0A"}};
    for (const auto& v : percent) EXPECT_EQ(eng::PercentEncode(v.in), v.out) << v.in;
}

TEST(Codec_Url, PercentDecode) {
    // Decoding undoes PercentEncode, not FormEscape: a bare plus stays a plus.
    EXPECT_EQ(eng::PercentDecode("a%20b%2Bc+d"), "a b+c+d");
    EXPECT_EQ(eng::PercentDecode("%C3%a9"), "\xC3\xA9");
    EXPECT_EQ(eng::PercentDecode(eng::PercentEncode("any text: \x01\xFF/?")), "any text: \x01\xFF/?");
    // An escape that is cut short or has a non-hex digit fails the whole text and is not passed
    // through.
    for (const auto bad : {"%", "%2", "a%zz", "%G0"}) EXPECT_FALSE(eng::PercentDecode(bad).has_value()) << bad;
}

TEST(Codec_Hash, Sha1KnownAnswers) {
    EXPECT_EQ(eng::Sha1Hex(eng::AsBytes("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(eng::Sha1Hex(eng::AsBytes("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    const auto raw = eng::Sha1(eng::AsBytes("abc"));
    // The raw digest is 20 bytes in the order the hex text shows them: it starts with a9 and ends
    // with 9d.
    EXPECT_EQ(raw[0], 0xA9);
    EXPECT_EQ(raw[19], 0x9D);
    EXPECT_EQ(eng::HexEncode(eng::Bytes{0x00, 0xAB, 0x7F}, true), "00AB7F");
}

TEST(Codec_Random, BytesAndGuids) {
    // Asking for zero bytes is a success with an empty result, not a failure.
    EXPECT_TRUE(eng::SecureRandomBytes(0)->empty());
    const auto a = eng::SecureRandomBytes(32);
    const auto b = eng::SecureRandomBytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_NE(*a, *b);

    // 8-4-4-4-12 lower-case hex, version nibble 4, variant bits 10.
    const auto isV4 = [](const std::string& g) {
        // The length test comes first because positions 14 and 19 are read right after it. Variant
        // bits 10 leave four values for that digit, 1000 to 1011, which are 8, 9, a and b.
        if (g.size() != 36 || g[14] != '4' || std::string_view("89ab").find(g[19]) == std::string_view::npos) return false;
        for (size_t i = 0; i < g.size(); ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            // Comparing the two conditions catches both a missing dash and a stray one.
            if (dash != (g[i] == '-')) return false;
            if (!dash && std::string_view("0123456789abcdef").find(g[i]) == std::string_view::npos) return false;
        }
        return true;
    };
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string guid = eng::NewGuid();
        EXPECT_TRUE(isV4(guid)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
