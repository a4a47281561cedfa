/*
 * Draws random bytes from OpenSSL and builds version-4 GUIDs from 16 of them, switching to another
 * source for GUIDs when OpenSSL fails.
 */
#include "engine/codec/random_bytes.hpp"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <random>

#include "engine/codec/hash.hpp"
#include "engine/core/log.hpp"

namespace eng {

std::optional<Bytes> SecureRandomBytes(size_t count) {
    Bytes out(count);
    for (size_t pos = 0; pos < count;) {
        // RAND_bytes takes an int length, so larger requests are filled in pieces. A count of 0
        // skips the loop and succeeds with an empty buffer.
        const size_t n = std::min(count - pos, static_cast<size_t>(INT_MAX));
        if (RAND_bytes(out.data() + pos, static_cast<int>(n)) != 1) {
            Log::Error("Secure random generator failed");
            return std::nullopt;
        }
        pos += n;
    }
    return out;
}

std::string NewGuid() {
    Bytes b;
    if (auto secure = SecureRandomBytes(16)) {
        b = std::move(*secure);
    } else {
        // Identifiers are not secrets; the system generator keeps them unique if OpenSSL fails.
        std::random_device device;
        b.resize(16);
        for (auto& byte : b) byte = static_cast<uint8_t>(device());
    }
    // Only the top bits are replaced: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in byte 8,
    // leaving 122 random bits.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    const std::string hex = HexEncode(b);
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
           hex.substr(20);
}

}  // namespace eng
