#pragma once
/// LZ4 block compression (the published block format: no frame, no checksum).
///
/// Any container around the block (lengths, raw fallback) belongs to the caller. Decompression
/// is bounds-checked and must produce exactly the size the caller expects.

#include <cstddef>
#include <optional>

#include "engine/codec/bytes.hpp"

namespace eng {

/// Compresses `input` into one LZ4 block with the standard fast compressor. The block may be
/// longer than the input for data that does not compress; an empty input gives an empty block.
Bytes Lz4Compress(ByteView input);

/// Decodes one LZ4 block that must expand to exactly `exactSize` bytes. Malformed or truncated
/// input, a size mismatch, or a size no LZ4 block of this length can reach gives none.
std::optional<Bytes> Lz4Decompress(ByteView block, size_t exactSize);

}  // namespace eng
