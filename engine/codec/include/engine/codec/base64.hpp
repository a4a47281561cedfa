#pragma once
/// Standard Base64 (RFC 4648 section 4: A-Z a-z 0-9 + /, "=" padding, no line breaks).
///
/// Decoding is strict: it accepts only what the encoder writes. White space anywhere, a length
/// that is not a multiple of four, a letter outside the alphabet, padding that is missing, too
/// long or not at the end, and non-zero bits left over in the last letter all give none.

#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/bytes.hpp"

namespace eng {

/// The Base64 text of `bytes`.
std::string Base64Encode(ByteView bytes);

/// The bytes of a strict Base64 text, or none.
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace eng
