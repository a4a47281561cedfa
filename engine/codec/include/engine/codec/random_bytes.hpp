#pragma once
/// Bytes and identifiers from the operating system's cryptographically secure generator
/// (OpenSSL RAND_bytes): IVs, keys, identifiers.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/codec/bytes.hpp"

namespace eng {

/// `count` secure random bytes, or none (logged) when the generator fails.
std::optional<Bytes> SecureRandomBytes(size_t count);

/// A new version-4 GUID written 8-4-4-4-12 in lower-case hex, such as
/// "3f2c1a9e-5b7d-4e21-9c0a-6d8e4f1b2a37".
std::string NewGuid();

}  // namespace eng
