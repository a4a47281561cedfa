#include "engine/codec/base64.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace eng {
namespace {

constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> table{};
    for (auto& v : table) v = kInvalid;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i) table[static_cast<uint8_t>(alphabet[i])] = static_cast<uint8_t>(i);
    return table;
}

constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

// OpenSSL takes an int length; a multiple of three keeps the pieces joinable.
constexpr size_t kEncodeChunk = 3u << 20;

}  // namespace

std::string Base64Encode(ByteView bytes) {
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    size_t written = 0;
    for (size_t pos = 0; pos < bytes.size(); pos += kEncodeChunk) {
        const size_t n = std::min(kEncodeChunk, bytes.size() - pos);
        written += static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                                                       bytes.data() + pos, static_cast<int>(n)));
    }
    out.resize(written);
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return Bytes{};
    size_t padding = 0;
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    const size_t groups = text.size() / 4;
    Bytes out(groups * 3 - padding);
    uint8_t* o = out.data();
    // Every group but the last has four letters; "=" is not in the table, so any pad before the
    // end fails here. Valid values are below 64, so one test of the high bit checks all four.
    for (size_t g = 0; g + 1 < groups; ++g, in += 4) {
        const uint8_t a = kDecode[in[0]], b = kDecode[in[1]], c = kDecode[in[2]], d = kDecode[in[3]];
        if ((a | b | c | d) & 0x80) return std::nullopt;
        const uint32_t v = (uint32_t{a} << 18) | (uint32_t{b} << 12) | (uint32_t{c} << 6) | d;
        *o++ = static_cast<uint8_t>(v >> 16);
        *o++ = static_cast<uint8_t>(v >> 8);
        *o++ = static_cast<uint8_t>(v);
    }
    // The last group: two letters carry one byte, three carry two; the bits left over must be 0.
    const uint8_t a = kDecode[in[0]], b = kDecode[in[1]];
    const uint8_t c = padding == 2 ? 0 : kDecode[in[2]];
    const uint8_t d = padding >= 1 ? 0 : kDecode[in[3]];
    if ((a | b | c | d) & 0x80) return std::nullopt;
    const uint32_t v = (uint32_t{a} << 18) | (uint32_t{b} << 12) | (uint32_t{c} << 6) | d;
    if (padding == 2 && (v & 0xFFFF) != 0) return std::nullopt;
    if (padding == 1 && (v & 0xFF) != 0) return std::nullopt;
    *o++ = static_cast<uint8_t>(v >> 16);
    if (padding < 2) *o++ = static_cast<uint8_t>(v >> 8);
    if (padding < 1) *o++ = static_cast<uint8_t>(v);
    return out;
}

}  // namespace eng
