/*
 * Checks LZ4 block compression and decompression by hand-written bytes, round trips and damaged
 * input. A block doesn't carry its decoded size, so callers pass it to Lz4Decompress, and output
 * of another length counts as an error. Refusals come back as an empty optional along with a
 * logged warning.
 */
#include "engine/codec/lz4.hpp"

#include <gtest/gtest.h>

#include "engine/codec/random_bytes.hpp"
#include "engine/core/log.hpp"

namespace {

// In the token 0x15 the high half is the literal count, 1, and the low half is the match length
// less 4, so 5 means 9. The offset 01 00 is little-endian. Token 0x50 means five literals and no
// match: 1 + 9 + 5 = 15 bytes.
TEST(Codec_Lz4, DecodesAHandWrittenBlock) {
    // One sequence: literal "a", then a 9-byte match at offset 1; then the last five literals.
    const eng::Bytes block{0x15, 'a', 0x01, 0x00, 0x50, 'b', 'c', 'd', 'e', 'f'};
    const auto out = eng::Lz4Decompress(block, 15);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(eng::AsText(*out), "aaaaaaaaaabcdef");
}

TEST(Codec_Lz4, RoundTripsTextThatShrinks) {
    std::string json = "{\"ListMaterials\":[";
    for (int i = 0; i < 200; ++i) json += "{\"GID\":12,\"Name\":\"Gold\",\"Num\":" + std::to_string(i) + "},";
    json += "{}]}";
    const auto block = eng::Lz4Compress(eng::AsBytes(json));
    // The text is 6912 bytes long and its 200 entries differ in their number alone, so the block
    // has to stay below 1728 bytes.
    EXPECT_LT(block.size(), json.size() / 4);
    const auto back = eng::Lz4Decompress(block, json.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(eng::AsText(*back), json);
}

TEST(Codec_Lz4, RoundTripsBytesItCannotShrink) {
    const auto random = *eng::SecureRandomBytes(4096);
    const auto block = eng::Lz4Compress(random);
    // Written as one literal run, 4096 bytes need a token and 17 extra length bytes, 4114 in
    // total.
    EXPECT_GE(block.size(), random.size());
    const auto back = eng::Lz4Decompress(block, random.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, random);

    const auto shortText = eng::Lz4Compress(eng::AsBytes("{}"));
    EXPECT_EQ(eng::AsText(*eng::Lz4Decompress(shortText, 2)), "{}");
}

TEST(Codec_Lz4, EmptyInputIsAnEmptyBlock) {
    EXPECT_TRUE(eng::Lz4Compress(eng::Bytes{}).empty());
    const auto back = eng::Lz4Decompress(eng::Bytes{}, 0);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->empty());
}

TEST(Codec_Lz4, RejectsMalformedTruncatedAndMisSizedBlocks) {
    eng::LogCapture capture;
    const std::string text(1000, 'x');
    const auto block = eng::Lz4Compress(eng::AsBytes(text));
    ASSERT_TRUE(eng::Lz4Decompress(block, text.size()).has_value());

    EXPECT_FALSE(eng::Lz4Decompress(eng::ByteView(block).first(block.size() - 1), text.size()).has_value());
    EXPECT_FALSE(eng::Lz4Decompress(block, text.size() - 1).has_value());
    EXPECT_FALSE(eng::Lz4Decompress(block, text.size() + 1).has_value());
    EXPECT_FALSE(eng::Lz4Decompress(eng::Bytes{}, 5).has_value());
    // The literal count starts at 15 and grows by 255 for each 0xFF, but the input ends before a
    // byte below 0xFF closes it.
    EXPECT_FALSE(eng::Lz4Decompress(eng::Bytes{0xF0, 0xFF, 0xFF, 0xFF}, 100).has_value());
    // A match reaching back before the start of the output.
    EXPECT_FALSE(eng::Lz4Decompress(eng::Bytes{0x10, 'a', 0x09, 0x00, 0x50, 'b', 'c', 'd', 'e', 'f'}, 15).has_value());
    // A forged length far beyond what ten bytes can expand to is refused before allocating.
    EXPECT_FALSE(eng::Lz4Decompress(eng::ByteView(block).first(10), size_t{1} << 31).has_value());
    // One warning at least for each of the seven refusals above.
    EXPECT_GE(capture.Count(eng::LogLevel::Warning), 7u);
}

}  // namespace
