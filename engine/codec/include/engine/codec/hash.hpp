#pragma once
/// SHA-1 digests (OpenSSL) and hexadecimal text of bytes.

#include <array>
#include <cstdint>
#include <string>

#include "engine/codec/bytes.hpp"

namespace eng {

using Sha1Digest = std::array<uint8_t, 20>;

/// The 20-byte SHA-1 digest of `bytes`.
Sha1Digest Sha1(ByteView bytes);

/// The SHA-1 digest of `bytes` as 40 lower-case hex digits.
std::string Sha1Hex(ByteView bytes);

/// `bytes` as hex digits, two per byte, lower-case unless `upperCase`.
std::string HexEncode(ByteView bytes, bool upperCase = false);

}  // namespace eng
