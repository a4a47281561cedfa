/*
 * Turns a string into payload text and back. CompressString wraps the bytes, enciphers them if
 * asked and Base64-encodes the result; DecompressString undoes those steps in reverse. Nothing in
 * the payload says whether it was enciphered, so both sides must agree on the flag and the IV.
 */
#include "player/server/read_text.hpp"

#include <cstdint>

#include "engine/codec/base64.hpp"
#include "engine/codec/lz4.hpp"
#include "engine/core/utf8.hpp"
#include "player/server/zembra_aes.hpp"

namespace {

constexpr size_t kHeaderBytes = 8;
// The most an LZ4 block of n bytes can expand to is 255 * n + 16 (minus a little).
constexpr uint64_t kLz4ExpansionFactor = 255;
constexpr uint64_t kLz4ExpansionSlack = 16;

// Low byte first: 258 is written as 02 01 00 00.
void PutU32(eng::Bytes& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Goes from the highest byte down, so 02 01 00 00 gives 258 again. It has no bounds check: the
// caller makes sure four bytes exist at `at`.
uint32_t GetU32(eng::ByteView in, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | in[at + static_cast<size_t>(i)];
    return value;
}

bool IsBlank(std::string_view text) { return eng::Trim(text).empty(); }

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

eng::Bytes ReadText::Wrap(eng::ByteView bytes) {
    // LZ4 gets an output no longer than the input: a block that does not shrink the bytes is
    // not worth it, and the empty text is stored as it is.
    eng::Bytes block = bytes.empty() ? eng::Bytes{} : eng::Lz4Compress(bytes);
    // A block of equal size is also rejected, because Unwrap recognises LZ4 only by stored <
    // unwrapped: 100 bytes packed into 100 must go out plain, packed into 60 they go out as a
    // block.
    const bool stored = block.empty() || block.size() >= bytes.size();
    const eng::ByteView body = stored ? bytes : eng::ByteView(block);
    eng::Bytes out;
    out.reserve(kHeaderBytes + body.size());
    PutU32(out, static_cast<uint32_t>(bytes.size()));
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

eng::Bytes ReadText::Unwrap(eng::ByteView container) {
    // Has to come first: the header reads need these eight bytes, and the subtraction below would
    // wrap around on a shorter container.
    if (container.size() < kHeaderBytes) throw PayloadError("payload container shorter than its header");
    const uint32_t unwrapped = GetU32(container, 0);
    const uint32_t stored = GetU32(container, 4);
    if (stored > container.size() - kHeaderBytes) throw PayloadError("payload container shorter than its stored length");
    const eng::ByteView body = container.subspan(kHeaderBytes, stored);
    if (stored >= unwrapped) return eng::Bytes(body.begin(), body.end());
    // Checked before anything is allocated. A stored length of 10 allows at most 255 * 10 + 16 =
    // 2566 bytes; the product is 64-bit, so a large stored length cannot overflow it.
    if (uint64_t{unwrapped} > kLz4ExpansionFactor * stored + kLz4ExpansionSlack || unwrapped > kMaxUnwrappedBytes)
        throw PayloadError("payload container announces an impossible unwrapped length");
    auto bytes = eng::Lz4Decompress(body, unwrapped);
    if (!bytes) throw PayloadError("payload block does not decode to its unwrapped length");
    return std::move(*bytes);
}

std::string ReadText::CompressString(std::string_view str, std::string_view iv, bool encrypt) {
    eng::Bytes bytes = Wrap(eng::AsBytes(str));
    // A blank IV leaves the container in plain form even when `encrypt` is set.
    if (encrypt && !IsBlank(iv)) {
        std::optional<eng::Bytes> cipher;
        if (!ZembraAes::EncryptBytes(bytes, std::string(iv), cipher)) throw PayloadError("Fail encrypt data");
        bytes = std::move(*cipher);
    }
    return eng::Base64Encode(bytes);
}

std::optional<std::string> ReadText::DecompressString(std::string_view compressedStr, std::string_view iv,
                                                      bool decrypt) {
    // No payload differs from a payload holding the empty text, which comes back as an empty
    // string.
    if (compressedStr.empty()) return std::nullopt;
    auto bytes = eng::Base64Decode(compressedStr);
    if (!bytes) throw PayloadError("payload is not Base64 text");
    if (decrypt && !IsBlank(iv)) {
        std::optional<eng::Bytes> plain;
        if (!ZembraAes::DecryptBytes(*bytes, std::string(iv), plain)) throw PayloadError("Fail decrypt data");
        bytes = std::move(plain);
    }
    return eng::ToText(Unwrap(*bytes));
}

// Checks the shape without decoding. "QQ==" passes, "QQ=" fails on its length and "Q=Q=" on the
// letter after the first "="; empty or blank text passes.
bool ReadText::IsBase64String(std::string_view s) {
    s = eng::Trim(s);
    if (s.size() % 4 != 0) return false;
    size_t letters = 0;
    while (letters < s.size() && IsBase64Letter(s[letters])) ++letters;
    const std::string_view padding = s.substr(letters);
    return padding.size() <= 3 && padding.find_first_not_of('=') == std::string_view::npos;
}
