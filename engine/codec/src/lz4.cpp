/*
 * Packs and unpacks single raw LZ4 blocks. The compressed bytes carry no length of their own, so
 * the caller must keep the original size and pass it back for decompression. That size is checked
 * for plausibility before it decides an allocation, and the decoded length must then match it
 * exactly.
 */
#include "engine/codec/lz4.hpp"

#include <lz4.h>

#include <climits>
#include <string>

#include "engine/core/log.hpp"

namespace eng {
namespace {

// No LZ4 block expands by more than this factor (a run of 255-byte length extensions); a
// caller's size beyond it cannot be right, and checking first avoids a huge allocation for a
// forged length field.
constexpr size_t kMaxExpansion = 255;
// Keeps the limit from being too tight for tiny blocks: a 1-byte block may claim up to 255 + 64 =
// 319 bytes.
constexpr size_t kExpansionSlack = 64;

}  // namespace

Bytes Lz4Compress(ByteView input) {
    if (input.empty()) return {};
    if (input.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) {
        Log::Error("LZ4: input of " + std::to_string(input.size()) + " bytes is above the block limit");
        return {};
    }
    const int srcSize = static_cast<int>(input.size());
    // The bound is the worst case for this input size, so incompressible data still fits; the
    // buffer is cut to the written length afterwards.
    Bytes out(static_cast<size_t>(LZ4_compressBound(srcSize)));
    const int written = LZ4_compress_default(reinterpret_cast<const char*>(input.data()),
                                             reinterpret_cast<char*>(out.data()), srcSize,
                                             static_cast<int>(out.size()));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

std::optional<Bytes> Lz4Decompress(ByteView block, size_t exactSize) {
    // Compression turns empty input into an empty block, so this pair is a valid round trip and
    // not an error.
    if (exactSize == 0 && block.empty()) return Bytes{};
    if (block.empty() || block.size() > static_cast<size_t>(INT_MAX) || exactSize > static_cast<size_t>(INT_MAX) ||
        exactSize > block.size() * kMaxExpansion + kExpansionSlack) {
        Log::Warning("LZ4: a block of " + std::to_string(block.size()) + " bytes cannot expand to " +
                     std::to_string(exactSize) + " bytes");
        return std::nullopt;
    }
    Bytes out(exactSize);
    const int decoded = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()),
                                            reinterpret_cast<char*>(out.data()), static_cast<int>(block.size()),
                                            static_cast<int>(exactSize));
    // A well-formed block that decodes to fewer bytes than promised is refused too, because the
    // rest of the buffer would be zeros that were never in the data.
    if (decoded < 0 || static_cast<size_t>(decoded) != exactSize) {
        Log::Warning(decoded < 0 ? std::string("LZ4: malformed block")
                                 : "LZ4: block decoded to " + std::to_string(decoded) + " bytes, expected " +
                                       std::to_string(exactSize));
        return std::nullopt;
    }
    return out;
}

}  // namespace eng
