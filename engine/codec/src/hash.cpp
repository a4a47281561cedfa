/*
 * Computes SHA-1 digests with OpenSSL and writes byte sequences as hex text, two digits per byte.
 */
#include "engine/codec/hash.hpp"

#include <openssl/evp.h>

#include "engine/core/log.hpp"

namespace eng {

Sha1Digest Sha1(ByteView bytes) {
    Sha1Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1 ||
        length != digest.size()) {
        Log::Error("SHA-1: digest failed");
        // A failed call may leave partial output, so callers get all zeros instead.
        digest.fill(0);
    }
    return digest;
}

std::string Sha1Hex(ByteView bytes) { return HexEncode(Sha1(bytes)); }

std::string HexEncode(ByteView bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // High nibble first: 0x3F gives "3f", or "3F" in upper case.
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return out;
}

}  // namespace eng
