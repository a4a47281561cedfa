#pragma once
/// Byte buffers shared by the codecs: an owning vector and a read-only view, with helpers
/// that move between bytes and text without copying where a view will do.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

/// The bytes of `text` as a view (no copy; valid while `text` is).
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// The bytes of `bytes` as text (no copy; valid while `bytes` is).
inline std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// A copy of the bytes of `text`.
inline Bytes ToBytes(std::string_view text) {
    const ByteView view = AsBytes(text);
    return Bytes(view.begin(), view.end());
}

/// A copy of `bytes` as text.
inline std::string ToText(ByteView bytes) { return std::string(AsText(bytes)); }

}  // namespace eng
