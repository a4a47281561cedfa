#pragma once
/// AES-128 in CBC mode with PKCS#7 padding, over OpenSSL.
///
/// Keys and IVs come from the caller (settings, a key file, fresh random bytes); nothing here
/// holds a key. Both directions return none on bad arguments, and decryption also on a cipher
/// text of the wrong length or a padding check that fails (the usual sign of a wrong key or IV).
/// Failures are logged without any key, IV or data.

#include <cstddef>
#include <optional>

#include "engine/codec/bytes.hpp"

namespace eng {

inline constexpr size_t kAesKeySize = 16;
inline constexpr size_t kAesBlockSize = 16;

/// Encrypts `plain` (any length, empty included) with a 16-byte key and IV. The result is
/// 16 * (floor(n / 16) + 1) bytes long.
std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);

/// Decrypts `cipher` with a 16-byte key and IV and strips the padding.
std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

}  // namespace eng
