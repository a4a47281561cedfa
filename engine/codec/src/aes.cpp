/*
 * Encrypts and decrypts whole buffers with AES-128-CBC through OpenSSL's EVP interface, which
 * applies PKCS#7 padding by default. Both entry points check the key, IV and length first and then
 * share one routine for the cipher pass, so that routine can rely on 16-byte keys and IVs and on
 * lengths that fit an int. A failure is logged and returned as an empty optional, and nothing is
 * kept between calls.
 */
#include "engine/codec/aes.hpp"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/core/log.hpp"

namespace eng {
namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

bool CheckArguments(const char* what, ByteView key, ByteView iv, size_t dataSize) {
    if (key.size() != kAesKeySize || iv.size() != kAesBlockSize) {
        Log::Warning(std::string("AES-128-CBC ") + what + ": key and IV must be 16 bytes each (got " +
                     std::to_string(key.size()) + " and " + std::to_string(iv.size()) + ")");
        return false;
    }
    // OpenSSL counts bytes in an int. Keeping one block in reserve below INT_MAX means the padded
    // output length fits as well as the input length.
    if (dataSize > static_cast<size_t>(INT_MAX) - kAesBlockSize) {
        Log::Warning(std::string("AES-128-CBC ") + what + ": input too large");
        return false;
    }
    return true;
}

// Runs one whole CBC pass; `encrypt` picks the direction. Returns none when OpenSSL refuses,
// which on decryption means the padding check failed.
std::optional<Bytes> Run(bool encrypt, ByteView key, ByteView iv, ByteView input) {
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        Log::Error("AES-128-CBC: cipher set-up failed");
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so 16 bytes of plain text become 32, which is exactly the room
    // given here.
    Bytes out(input.size() + kAesBlockSize);
    int updated = 0;
    int finished = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &updated, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + updated, &finished) != 1) {
        return std::nullopt;
    }
    // The final step writes after what the update step produced, and the two counts give the real
    // length: 32 cipher bytes holding 20 plain bytes give 16 + 4.
    out.resize(static_cast<size_t>(updated) + static_cast<size_t>(finished));
    return out;
}

}  // namespace

std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain) {
    if (!CheckArguments("encryption", key, iv, plain.size())) return std::nullopt;
    auto out = Run(true, key, iv, plain);
    if (!out) Log::Error("AES-128-CBC encryption failed");
    return out;
}

std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher) {
    if (!CheckArguments("decryption", key, iv, cipher.size())) return std::nullopt;
    // Even empty plain text encrypts to one full block of padding, so empty cipher text can't be
    // valid.
    if (cipher.empty() || cipher.size() % kAesBlockSize != 0) {
        Log::Warning("AES-128-CBC decryption: cipher text of " + std::to_string(cipher.size()) +
                     " bytes is not a whole number of blocks");
        return std::nullopt;
    }
    auto out = Run(false, key, iv, cipher);
    if (!out) Log::Warning("AES-128-CBC decryption failed: bad padding (wrong key or IV, or damaged data)");
    return out;
}

}  // namespace eng
