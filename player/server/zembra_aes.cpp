/*
 * Works in two layers. EncryptBytes and DecryptBytes pass a throwing cipher core to RunCipher,
 * which decodes the IV, takes the key from the shared instance and turns exceptions into a false
 * result. The cores go through CheckedCore, which checks the arguments and calls the engine's
 * cipher.
 */
#include "player/server/zembra_aes.hpp"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/codec/aes.hpp"
#include "engine/codec/base64.hpp"
#include "engine/codec/random_bytes.hpp"
#include "player/server/game_server_settings.hpp"

std::shared_ptr<const ZembraAes> ZembraAes::instance;

namespace {

void RequireNotEmpty(eng::ByteView value, const char* name) {
    if (value.empty()) throw std::invalid_argument(name);
}

// Checks the arguments of a cipher core in order, then runs it.
using AesCall = std::optional<eng::Bytes> (*)(eng::ByteView, eng::ByteView, eng::ByteView);
// The order of the checks decides which name is reported: with both data and key empty, the
// exception names the data.
eng::Bytes CheckedCore(AesCall cipher, eng::ByteView data, const char* dataName, eng::ByteView key, eng::ByteView iv,
                       const char* failure) {
    RequireNotEmpty(data, dataName);
    RequireNotEmpty(key, "Key");
    RequireNotEmpty(iv, "IV");
    // The engine's cipher takes key, IV, data, while the cores take data, key, IV. All three are
    // ByteViews, so a swapped pair would still compile.
    auto result = cipher(key, iv, data);
    if (!result) throw std::runtime_error(failure);
    return std::move(*result);
}

// The IV bytes of `iv`, or none when it is not Base64 of one block.
std::optional<eng::Bytes> DecodeIV(const std::string& iv) {
    auto bytes = eng::Base64Decode(iv);
    // A 12-byte IV, for instance, is valid Base64 of 16 characters but is turned down here.
    if (!bytes || bytes->size() != eng::kAesBlockSize) return std::nullopt;
    return bytes;
}

// Runs a cipher core with the shared key; any failure gives false and no output.
template <class Core>
bool RunCipher(Core core, eng::ByteView data, const std::string& iv, std::optional<eng::Bytes>& output) {
    // Cleared first, so a caller that reuses the variable cannot mistake an earlier result for
    // this one.
    output.reset();
    const auto ivBytes = DecodeIV(iv);
    if (!ivBytes) return false;
    try {
        // Shared() is called inside the try because it may build the instance here. With no key
        // setting the key is empty, the core throws for "Key" and the caller gets false.
        output = core(data, ZembraAes::Shared().key, *ivBytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

ZembraAes::ZembraAes() : key(GameServerSettings::PayloadKey().value_or(eng::Bytes{})) {}

ZembraAes::ZembraAes(eng::Bytes payloadKey) : key(std::move(payloadKey)) {}

void ZembraAes::Use(eng::Bytes payloadKey) { instance = std::make_shared<const ZembraAes>(std::move(payloadKey)); }

const ZembraAes& ZembraAes::Shared() {
    // The reference returned points into `instance`; do not keep it across a call of Use, which
    // replaces that object.
    if (!instance) instance = std::make_shared<const ZembraAes>();
    return *instance;
}

std::string ZembraAes::GenerateIV() {
    const auto bytes = eng::SecureRandomBytes(eng::kAesBlockSize);
    // This exception does not pass through RunCipher, so callers of GenerateIV have to expect it
    // themselves.
    if (!bytes) throw std::runtime_error("no secure random bytes for an IV");
    return eng::Base64Encode(*bytes);
}

bool ZembraAes::EncryptBytes(eng::ByteView input, const std::string& iv, std::optional<eng::Bytes>& encrypted) {
    return RunCipher(&EncryptBytes_Aes, input, iv, encrypted);
}

bool ZembraAes::DecryptBytes(eng::ByteView cipherData, const std::string& iv, std::optional<eng::Bytes>& decrypted) {
    return RunCipher(&DecryptBytes_Aes, cipherData, iv, decrypted);
}

eng::Bytes ZembraAes::EncryptBytes_Aes(eng::ByteView input, eng::ByteView key, eng::ByteView iv) {
    return CheckedCore(&eng::AesCbcEncrypt, input, "input", key, iv, "AES encryption failed");
}

eng::Bytes ZembraAes::DecryptBytes_Aes(eng::ByteView cipherData, eng::ByteView key, eng::ByteView iv) {
    return CheckedCore(&eng::AesCbcDecrypt, cipherData, "cipherData", key, iv, "AES decryption failed");
}
