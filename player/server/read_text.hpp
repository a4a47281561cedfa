#pragma once
// ReadText: the text steps of the game-server payload. A record's JSON text travels as
//
//   UTF-8 bytes -> LZ4 wrap container -> AES-128-CBC (ZembraAes, when the message has an IV) -> Base64
//
// The wrap container is little-endian: the unwrapped length (4 bytes), the stored length
// (4 bytes), then either one LZ4 block (stored < unwrapped) or the bytes unchanged (stored ==
// unwrapped; used whenever LZ4 does not shrink them, and for the empty text: eight zero bytes).
//
// Reading a container never trusts its lengths: the stored length must fit the bytes present,
// and the unwrapped length may be at most what LZ4 can expand the stored bytes to (255 times
// plus 16) and at most kMaxUnwrappedBytes, so a hostile answer never makes a large allocation.
//
//     const std::string payload = ReadText::CompressString(json, iv, true);
//     std::optional<std::string> text = ReadText::DecompressString(payload, iv, true);  // throws PayloadError

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/codec/bytes.hpp"

/// A payload that could not be written or read; `what()` is the message the transport reports.
class PayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReadText {
public:
    /// The largest unwrapped length a container may announce: 16 MiB.
    static constexpr size_t kMaxUnwrappedBytes = size_t(16) << 20;

    /// The payload text of `str`: enciphered under `iv` when `encrypt` is set and `iv` is not
    /// blank. Throws PayloadError("Fail encrypt data") when the cipher fails.
    static std::string CompressString(std::string_view str, std::string_view iv, bool encrypt);
    /// The text a payload carries, or none for an empty payload. Deciphered under `iv` when
    /// `decrypt` is set and `iv` is not blank. Throws PayloadError: "Fail decrypt data", or
    /// what is wrong with the Base64 text or the container.
    static std::optional<std::string> DecompressString(std::string_view compressedStr, std::string_view iv,
                                                       bool decrypt);
    /// True when `s`, trimmed, has the shape of Base64 text: a length that is a multiple of 4,
    /// Base64 letters, then at most three "=".
    static bool IsBase64String(std::string_view s);

    /// The wrap container of `bytes`.
    static eng::Bytes Wrap(eng::ByteView bytes);
    /// The bytes a wrap container holds; throws PayloadError for a malformed one.
    static eng::Bytes Unwrap(eng::ByteView container);
};
