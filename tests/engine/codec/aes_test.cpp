/*
 * Checks AES-128 in CBC mode with PKCS#7 padding against known answers in both directions, and
 * then the inputs that have to be refused. The key, IV and plaintext are constants, so results are
 * the same on every run. Encryption returns the ciphertext alone, without the IV, and both
 * directions report a refusal as an empty optional.
 */
#include "engine/codec/aes.hpp"

#include <gtest/gtest.h>

#include "engine/codec/hash.hpp"
#include "engine/core/log.hpp"

namespace {

// Reads two digits at a time as one byte, so 2b7e becomes 0x2B, 0x7E. A single digit left at the
// end is dropped, and std::stoi throws on a pair that doesn't start with a hex digit.
eng::Bytes FromHex(std::string_view hex) {
    eng::Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// NIST SP 800-38A, F.2.1 (CBC-AES128); the PKCS#7 block after the four NIST blocks is ours.
const eng::Bytes kKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const eng::Bytes kIv = FromHex("000102030405060708090a0b0c0d0e0f");
constexpr std::string_view kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
constexpr std::string_view kNistCipher =
    "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

struct AesVector {
    const char* name;
    std::string_view plainHex;
    std::string_view cipherHex;
};

void PrintTo(const AesVector& v, std::ostream* os) { *os << v.name; }

class Codec_AesKnownAnswer : public ::testing::TestWithParam<AesVector> {};

TEST_P(Codec_AesKnownAnswer, EncryptsAndDecryptsBothWays) {
    const auto& v = GetParam();
    const auto cipher = eng::AesCbcEncrypt(kKey, kIv, FromHex(v.plainHex));
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(eng::HexEncode(*cipher), v.cipherHex);
    const auto plain = eng::AesCbcDecrypt(kKey, kIv, FromHex(v.cipherHex));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(eng::HexEncode(*plain), v.plainHex);
}

// Padding adds 1 to 16 bytes, so 0, 16, 17 and 64 plain bytes give 16, 32, 32 and 80 cipher bytes.
// A length that is already a multiple of 16 still gains a whole block. The last three vectors
// begin with the same cipher block because CBC output depends on the current and earlier blocks,
// not on later ones.
INSTANTIATE_TEST_SUITE_P(
    Vectors, Codec_AesKnownAnswer,
    ::testing::Values(
        AesVector{"Empty", "", "c84af0b613435d5d9182801a9bd9320b"},
        AesVector{"OneNistBlock", kNistPlain.substr(0, 32),
                  "7649abac8119b246cee98e9b12e9197d8964e0b149c10b7b682e6e39aaeb731c"},
        AesVector{"OneBlockAndAByte", "6bc1bee22e409f96e93d7e117393172aae",
                  "7649abac8119b246cee98e9b12e9197d34d2d260173113008c28112c77668c86"},
        AesVector{"FourNistBlocks", kNistPlain, "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                                                "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"
                                                "8cb82807230e1321d3fae00d18cc2012"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Codec_Aes, NistCipherBlocksArePrefixOfPaddedOutput) {
    const auto cipher = eng::AesCbcEncrypt(kKey, kIv, FromHex(kNistPlain));
    ASSERT_TRUE(cipher.has_value());
    // 64 bytes of text plus one full block of padding.
    ASSERT_EQ(cipher->size(), 80u);
    EXPECT_EQ(eng::HexEncode(eng::ByteView(*cipher).first(64)), kNistCipher);
}

TEST(Codec_Aes, RefusesWhatCannotBeRight) {
    eng::LogCapture capture;
    const auto good = *eng::AesCbcEncrypt(kKey, kIv, eng::AsBytes("the session payload"));
    eng::Bytes wrongKey = kKey;
    wrongKey[0] ^= 0x01;
    eng::Bytes wrongIv = kIv;
    wrongIv[15] ^= 0x80;  // flips a bit of the first plain block only; padding sits in the last block
    eng::Bytes damaged = good;
    damaged.back() ^= 0x01;

    // CBC has no integrity check, so a wrong key shows up through bad padding. By chance garbage
    // can end in valid padding, about once in 256 keys; with these fixed inputs the outcome can't
    // vary between runs.
    EXPECT_FALSE(eng::AesCbcDecrypt(wrongKey, kIv, good).has_value());
    EXPECT_FALSE(eng::AesCbcDecrypt(kKey, kIv, damaged).has_value());
    // 31 bytes are not a whole number of 16-byte blocks.
    EXPECT_FALSE(eng::AesCbcDecrypt(kKey, kIv, eng::ByteView(good).first(good.size() - 1)).has_value());
    // Even an empty text encrypts to one block of padding, so no ciphertext at all can't be a
    // valid message.
    EXPECT_FALSE(eng::AesCbcDecrypt(kKey, kIv, eng::Bytes{}).has_value());
    EXPECT_FALSE(eng::AesCbcEncrypt(eng::ByteView(kKey).first(15), kIv, good).has_value());
    EXPECT_FALSE(eng::AesCbcDecrypt(kKey, eng::Bytes(17, 0), good).has_value());

    // A wrong IV is not detectable from CBC alone: it garbles the first block.
    const auto garbled = eng::AesCbcDecrypt(kKey, wrongIv, good);
    ASSERT_TRUE(garbled.has_value());
    // The flipped IV bit lands in byte 15 of the text, the l of payload, which comes out as 0xEC
    // instead of 0x6C.
    EXPECT_NE(eng::AsText(*garbled), "the session payload");
}

}  // namespace
