#pragma once
// ZembraAes: the cipher step of the game-server payload. AES-128-CBC with PKCS#7 padding under
// the payload key that client and server share, and a fresh random IV per message, carried as
// its Base64 text. One shared instance holds the key and nothing else.
//
//     const std::string iv = ZembraAes::GenerateIV();
//     std::optional<eng::Bytes> cipher;
//     if (!ZembraAes::EncryptBytes(container, iv, cipher)) { /* a bad IV, an empty input... */ }

#include <memory>
#include <optional>
#include <string>

#include "engine/codec/bytes.hpp"

class ZembraAes {
public:
    /// The shared instance; made from the payload-key setting on first use when none is set.
    static std::shared_ptr<const ZembraAes> instance;

    /// The payload key.
    eng::Bytes key;

    /// Holds the payload key of the settings (empty when the setting is missing or malformed).
    ZembraAes();
    /// Holds `payloadKey`.
    explicit ZembraAes(eng::Bytes payloadKey);

    /// Makes a holder of `payloadKey` the shared instance.
    static void Use(eng::Bytes payloadKey);
    /// The shared instance, made from the settings when none is set.
    static const ZembraAes& Shared();

    /// A new IV: 16 bytes of the secure generator as Base64 text (24 characters). Throws
    /// std::runtime_error when the generator fails.
    static std::string GenerateIV();

    /// Enciphers `input` with the shared key and the IV decoded from `iv`. Any failure (an IV
    /// that is not Base64 of 16 bytes, an empty input, no key) gives false and no output.
    static bool EncryptBytes(eng::ByteView input, const std::string& iv, std::optional<eng::Bytes>& encrypted);
    /// Deciphers `cipherData` likewise; a wrong key or IV that breaks the padding gives false.
    static bool DecryptBytes(eng::ByteView cipherData, const std::string& iv, std::optional<eng::Bytes>& decrypted);

    /// The cipher cores. An empty argument throws std::invalid_argument naming it ("input",
    /// "Key", "IV", "cipherData"); a cipher failure throws std::runtime_error.
    static eng::Bytes EncryptBytes_Aes(eng::ByteView input, eng::ByteView key, eng::ByteView iv);
    static eng::Bytes DecryptBytes_Aes(eng::ByteView cipherData, eng::ByteView key, eng::ByteView iv);
};
