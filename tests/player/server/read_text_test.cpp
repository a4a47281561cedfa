// The payload codec: known answers computed apart from the game (openssl enc, and an LZ4 block
// written by hand and checked with the lz4 tool), round trips, and containers, keys, IVs and
// Base64 texts that are wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/base64.hpp"
#include "engine/codec/random_bytes.hpp"
#include "player/config/player_shared_state.hpp"
#include "player/server/read_text.hpp"
#include "player/server/zembra_aes.hpp"

namespace {

// Key "0123456789abcdef", IV "fedcba9876543210".
const std::string kKey = "MDEyMzQ1Njc4OWFiY2RlZg==";
const std::string kIV = "ZmVkY2JhOTg3NjU0MzIxMA==";
const std::string kZeroIV = "AAAAAAAAAAAAAAAAAAAAAA==";
// {"a":1} stored raw (7, 7), one cipher block.
const std::string kShortText = R"({"a":1})";
// The 8-byte header and 7 bytes of text make 15, so one byte of padding fills the single 16-byte
// block.
const std::string kShortPayload = "fNeubcJjjf/hrtklf9zBsA==";
// 32 "a" and "hello" as the LZ4 block 1F 61 01 00 0C 50 "hello" (37, 11), two cipher blocks.
const std::string kBlockText = std::string(32, 'a') + "hello";
const std::string kBlockPayload = "aBwMh2U+CvfiduDiBHpsp9UmuqAoDK9JJNofHXDshBg=";

// Writes the two lengths as little-endian 32-bit values, then the body. Nothing is checked against
// the body, so a test can state false lengths: Container(37, 11, block) starts 25 00 00 00 0B 00
// 00 00.
eng::Bytes Container(uint32_t unwrapped, uint32_t stored, eng::Bytes body) {
    eng::Bytes out;
    for (uint32_t v : {unwrapped, stored})
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Gives the message of the PayloadError, or "no error" when the text was read. An exception of
// another type is not caught and fails the test.
std::string ErrorOf(const std::string& payload, const std::string& iv, bool decrypt = true) {
    try {
        ReadText::DecompressString(payload, iv, decrypt);
    } catch (const PayloadError& e) {
        return e.what();
    }
    return "no error";
}

// The codec takes no key as an argument but uses the one installed in ZembraAes, so each test
// starts from reset shared state with the test key in place.
class ReadTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayerSharedState();
        ZembraAes::Use(*eng::Base64Decode(kKey));
    }
    void TearDown() override { ResetPlayerSharedState(); }
};

TEST_F(ReadTextTest, KnownAnswersMatchTheIndependentEncoder) {
    EXPECT_EQ(ReadText::CompressString(kShortText, kIV, true), kShortPayload);
    EXPECT_EQ(ReadText::DecompressString(kShortPayload, kIV, true), kShortText);
    // Only decoded, not encoded: LZ4 allows several valid blocks for one text, so an encoder need
    // not produce these exact bytes.
    EXPECT_EQ(ReadText::DecompressString(kBlockPayload, kIV, true), kBlockText);
}

TEST_F(ReadTextTest, RoundTripsFromTheEmptyTextToManyBlocks) {
    std::string big;
    for (int i = 0; i < 2000; ++i) big += R"({"Name":"Gold","Num":)" + std::to_string(i) + "},";
    const eng::Bytes noise = *eng::SecureRandomBytes(5000);
    // The random bytes are the case that LZ4 cannot shrink, while the run of "z" and the repeated
    // records compress well.
    const std::vector<std::string> texts = {"", "x", kShortText, std::string(100, 'z'), big, eng::ToText(noise)};
    for (const std::string& text : texts) {
        for (const bool encrypt : {true, false}) {
            const std::string iv = encrypt ? ZembraAes::GenerateIV() : "";
            const std::string payload = ReadText::CompressString(text, iv, encrypt);
            EXPECT_TRUE(ReadText::IsBase64String(payload));
            EXPECT_EQ(ReadText::DecompressString(payload, iv, encrypt), text) << text.size() << " bytes";
        }
    }
    EXPECT_LT(ReadText::Wrap(eng::AsBytes(big)).size(), big.size() / 4);  // the record text shrinks
}

TEST_F(ReadTextTest, TheEmptyTextIsEightZeroBytesInOneCipherBlock) {
    EXPECT_EQ(ReadText::Wrap({}), eng::Bytes(8, 0));
    const std::string payload = ReadText::CompressString("", kIV, true);
    // The 8-byte container is padded to 16 bytes, which Base64 writes as 24 characters.
    EXPECT_EQ(payload.size(), 24u);
    EXPECT_EQ(eng::Base64Decode(payload)->size(), 16u);
    EXPECT_EQ(ReadText::CompressString("", "", true), "AAAAAAAAAAA=");  // no IV: the container itself
}

TEST_F(ReadTextTest, BytesLz4CannotShrinkAreStoredRaw) {
    // As an LZ4 block these 8 literals would need a token byte as well, 9 in all, so the raw form
    // is shorter and both lengths are 8.
    const eng::Bytes wrapped = ReadText::Wrap(eng::AsBytes("abcdefgh"));
    EXPECT_EQ(wrapped, Container(8, 8, eng::ToBytes("abcdefgh")));
    EXPECT_EQ(ReadText::Unwrap(wrapped), eng::ToBytes("abcdefgh"));
}

TEST_F(ReadTextTest, ABlankIVReadsThePayloadAsTheContainer) {
    const std::string payload = eng::Base64Encode(Container(5, 5, eng::ToBytes("hello")));
    for (const char* blank : {"", "  ", "\t"}) EXPECT_EQ(ReadText::DecompressString(payload, blank, true), "hello");
    // An empty payload gives no value rather than an error or an empty text; the empty text has a
    // payload of its own, as tested above.
    EXPECT_EQ(ReadText::DecompressString("", kIV, true), std::nullopt);
}

TEST_F(ReadTextTest, AWrongKeyOrIVFailsTheDecryption) {
    // A CBC IV is XORed into the first block. The padding byte is 01 and the right IV ends in
    // 0x30, so the zero IV leaves 0x31, which is 49 and no valid padding length for a 16-byte
    // block.
    EXPECT_EQ(ErrorOf(kShortPayload, kZeroIV), "Fail decrypt data");  // one block: the padding breaks
    EXPECT_EQ(ErrorOf(kShortPayload, "not an iv"), "Fail decrypt data");
    EXPECT_EQ(ErrorOf(kShortPayload, "AAAA"), "Fail decrypt data");  // Base64, but not 16 bytes
    // Two blocks: a wrong IV only spoils the first, so the padding passes and the header is garbage.
    const std::string longError = ErrorOf(kBlockPayload, kZeroIV);
    // The header is XORed with the right IV's bytes, so the unwrapped length reads 0x63646543
    // instead of 37 and the stored length 0x38396169 instead of 11. The failure must therefore
    // come from the container, after decryption has passed.
    EXPECT_NE(longError, "Fail decrypt data");
    EXPECT_NE(longError, "no error");

    ZembraAes::Use(eng::Bytes(16, 0));
    EXPECT_EQ(ErrorOf(kShortPayload, kIV), "Fail decrypt data");
    // A wrong key, unlike a wrong IV, also spoils the last block with its padding, so two blocks
    // fail in decryption too.
    EXPECT_EQ(ErrorOf(kBlockPayload, kIV), "Fail decrypt data");
}

TEST_F(ReadTextTest, ContainersWhoseLengthsLieAreRejectedBeforeAnyLargeAllocation) {
    // Token 1F means one literal, "a", and a match of 15 + 4 bytes at offset 1, which 0C extends
    // by 12 to 31. That makes 32 "a"; token 50 then adds the five literals of "hello", 37 bytes in
    // total.
    const eng::Bytes block = {0x1F, 0x61, 0x01, 0x00, 0x0C, 0x50, 'h', 'e', 'l', 'l', 'o'};
    struct Case {
        const char* name;
        eng::Bytes container;
    };
    // The limits are tested apart. 11 stored bytes cannot become 255 * 11 + 17 = 2822, as LZ4
    // gains at most about 255 to 1. In the ceiling case 70000 * 255 = 17850000 exceeds 17 MiB
    // (17825792), so the ratio alone would not reject it.
    const std::vector<Case> cases = {
        {"shorter than the header", {1, 0, 0, 0, 1, 0, 0}},
        {"stored length past the end", Container(37, 12, block)},
        {"stored length of 4 GiB", Container(37, 0xFFFFFFFF, block)},
        {"unwrapped length of 4 GiB", Container(0xFFFFFFFF, 11, block)},
        {"more than LZ4 can expand", Container(255 * 11 + 17, 11, block)},
        {"above the ceiling", Container(uint32_t{17} << 20, 70000, eng::Bytes(70000, 0))},
        {"block one byte short", Container(38, 11, block)},
        {"block one byte long", Container(36, 11, block)},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(eng::Base64Encode(c.container), "", false);
        EXPECT_NE(error, "no error") << c.name;
        EXPECT_THROW(ReadText::Unwrap(c.container), PayloadError) << c.name;
    }
    // The same block with its true lengths is accepted, so the rejections above are due to the
    // lengths.
    EXPECT_EQ(ReadText::Unwrap(Container(37, 11, block)), eng::ToBytes(kBlockText));
}

TEST_F(ReadTextTest, BadBase64IsAnErrorAndTheShapeTestFollowsItsRule) {
    EXPECT_EQ(ErrorOf("abc", ""), "payload is not Base64 text");
    // An IV is given here, yet the error is about Base64 and not decryption, so the payload's text
    // is checked first.
    EXPECT_EQ(ErrorOf("ab=c", kIV), "payload is not Base64 text");
    struct Case {
        const char* text;
        bool base64;
    };
    // Only the shape counts: outer white space is dropped, the rest needs a length divisible by 4,
    // the standard alphabet and "=" only at the end. Blank text passes, and so does "Y===".
    const std::vector<Case> cases = {{"", true},      {"   ", true},    {"abc", false},      {"====", false},
                                     {"abc=", true},  {" QUJD ", true}, {"a+/9", true},     {"ab-_", false},
                                     {"a=bc", false}, {"YQ==", true},   {"Y===", true},     {"QUJD\n", true}};
    for (const Case& c : cases) EXPECT_EQ(ReadText::IsBase64String(c.text), c.base64) << '"' << c.text << '"';
}

TEST_F(ReadTextTest, CipherWrappersReturnFalseAndCoresNameTheirEmptyArgument) {
    // Filled beforehand, so that the empty result shows that a failed call clears the output.
    std::optional<eng::Bytes> out = eng::Bytes{1};
    EXPECT_FALSE(ZembraAes::EncryptBytes({}, kIV, out));
    EXPECT_FALSE(out.has_value());
    out = eng::Bytes{1};
    EXPECT_FALSE(ZembraAes::DecryptBytes(eng::AsBytes("0123456789abcdef"), "!", out));
    EXPECT_FALSE(out.has_value());

    // Sixteen bytes serve as data, key and IV alike, so the empty argument is the only one that
    // can be at fault in each call.
    const eng::Bytes some(16, 7);
    auto argumentOf = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("none");
    };
    EXPECT_EQ(argumentOf([&] { ZembraAes::EncryptBytes_Aes({}, some, some); }), "input");
    EXPECT_EQ(argumentOf([&] { ZembraAes::EncryptBytes_Aes(some, {}, some); }), "Key");
    EXPECT_EQ(argumentOf([&] { ZembraAes::EncryptBytes_Aes(some, some, {}); }), "IV");
    EXPECT_EQ(argumentOf([&] { ZembraAes::DecryptBytes_Aes({}, some, some); }), "cipherData");
}

TEST_F(ReadTextTest, WithoutAKeyEncryptionFailsAndAnIVIsFreshEachTime) {
    ZembraAes::instance.reset();  // the settings hold no key
    EXPECT_THROW(ReadText::CompressString("x", kIV, true), PayloadError);
    const std::string a = ZembraAes::GenerateIV();
    // 16 bytes are five groups of three and one byte over, hence 24 characters ending in "==".
    EXPECT_EQ(a.size(), 24u);
    EXPECT_TRUE(a.ends_with("=="));
    EXPECT_NE(a, ZembraAes::GenerateIV());
}

}  // namespace
