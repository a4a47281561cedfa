#pragma once
// The raw library calls that the codec benchmarks compare the engine's and the game's wrappers
// with: OpenSSL's AES-128-CBC and Base64 blocks, without the wrappers' checks.
#include <openssl/evp.h>

#include <string>

#include "engine/codec/bytes.hpp"

namespace benchraw {

/// AES-128-CBC with PKCS#7 of `in`, enciphered or deciphered.
inline eng::Bytes AesCbc(bool encrypt, const eng::Bytes& key, const eng::Bytes& iv, eng::ByteView in) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
    eng::Bytes out(in.size() + 16);
    int n1 = 0;
    int n2 = 0;
    EVP_CipherUpdate(ctx, out.data(), &n1, in.data(), static_cast<int>(in.size()));
    EVP_CipherFinal_ex(ctx, out.data() + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

/// The Base64 text of `bytes`.
inline std::string Base64Encode(const eng::Bytes& bytes) {
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                                    static_cast<int>(bytes.size()))));
    return text;
}

/// The bytes of a Base64 text (no checks).
inline eng::Bytes Base64Decode(const std::string& text) {
    eng::Bytes bytes(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    size_t pad = 0;
    while (pad < 2 && text[text.size() - 1 - pad] == '=') ++pad;
    bytes.resize(static_cast<size_t>(decoded) - pad);
    return bytes;
}

}  // namespace benchraw
