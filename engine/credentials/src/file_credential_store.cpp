/*
 * Holds the secrets in a map and rewrites one encrypted file after each accepted change. Open
 * prepares the folder and the keys, builds the store and loads the file before any other thread
 * can have the store. Put and Erase change the map under the mutex and call Save, which relies on
 * that lock and takes none itself. Save encrypts first and authenticates the result; Load goes the
 * other way and decrypts only what passed the check. Buffers and strings that held keys or secrets
 * are wiped before they are released.
 */
#include "engine/credentials/file_credential_store.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstring>

#include "engine/codec/aes.hpp"
#include "engine/codec/random_bytes.hpp"
#include "engine/core/log.hpp"
#include "private_file.hpp"

namespace eng {
namespace {

using credentials_detail::PrivateFileRead;

// Secrets file: magic, version, IV, AES-128-CBC cipher text of the entries, then HMAC-SHA-256
// of everything before it. Entries: a count, then for each a length-prefixed profile id and
// a length-prefixed secret (little-endian 32-bit lengths).
constexpr std::array<uint8_t, 4> kMagic{'Z', 'G', 'C', 'S'};
constexpr uint8_t kVersion = 1;
constexpr size_t kMacSize = 32;
// Four bytes of magic, one of version and a 16-byte IV make 21.
constexpr size_t kHeaderSize = kMagic.size() + 1 + kAesBlockSize;
constexpr size_t kMacKeySize = 32;
constexpr size_t kKeyFileSize = kAesKeySize + kMacKeySize;
constexpr size_t kMaxFileSize = 1 << 20;

using SecretMap = std::map<std::string, std::string, std::less<>>;

void AppendU32(Bytes& out, size_t v) {
    // Lowest byte first: 258 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool ReadU32(ByteView in, size_t& pos, size_t& v) {
    // `pos` never passes the end of the input, so this subtraction cannot wrap.
    if (in.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<size_t>(in[pos + i]) << (8 * i);
    pos += 4;
    return true;
}

bool ReadText(ByteView in, size_t& pos, std::string& text) {
    size_t length = 0;
    // The length comes from the file; comparing it with the bytes left avoids a sum that could
    // overflow.
    if (!ReadU32(in, pos, length) || in.size() - pos < length) return false;
    text.assign(reinterpret_cast<const char*>(in.data() + pos), length);
    pos += length;
    return true;
}

Bytes Serialize(const SecretMap& secrets) {
    Bytes out;
    AppendU32(out, secrets.size());
    for (const auto& [id, secret] : secrets) {
        AppendU32(out, id.size());
        out.insert(out.end(), id.begin(), id.end());
        AppendU32(out, secret.size());
        out.insert(out.end(), secret.begin(), secret.end());
    }
    return out;
}

std::optional<SecretMap> Deserialize(ByteView in) {
    size_t pos = 0;
    size_t count = 0;
    if (!ReadU32(in, pos, count)) return std::nullopt;
    SecretMap secrets;
    // The count is not used to reserve memory; one that is too large ends at the first entry that
    // runs out of bytes.
    for (size_t i = 0; i < count; ++i) {
        std::string id;
        std::string secret;
        if (!ReadText(in, pos, id) || !ReadText(in, pos, secret)) return std::nullopt;
        secrets.insert_or_assign(std::move(id), std::move(secret));
    }
    // Bytes left over after the last entry mean the content does not match its count, so all of it
    // is refused.
    if (pos != in.size()) return std::nullopt;
    return secrets;
}

// Size of the secrets file for the entries with `secret` stored under `profileId`.
size_t FileSizeWith(const SecretMap& secrets, std::string_view profileId, std::string_view secret) {
    // Four bytes for the count, and eight for the two lengths of the new entry.
    size_t plain = 4 + 8 + profileId.size() + secret.size();
    for (const auto& [id, stored] : secrets)
        if (id != profileId) plain += 8 + id.size() + stored.size();
    // Padding always adds 1 to 16 bytes, hence the extra block. A 4-byte id and a 20-byte secret
    // in an empty store make 36 plain bytes, so 3 blocks, and 21 + 48 + 32 = 101 bytes in the
    // file.
    return kHeaderSize + (plain / kAesBlockSize + 1) * kAesBlockSize + kMacSize;
}

void Cleanse(Bytes& bytes) {
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is about
    // to be freed.
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

void Cleanse(std::string& text) {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
}

}  // namespace

struct FileCredentialStore::Keys {
    Bytes aes;
    Bytes mac;
    ~Keys() {
        Cleanse(aes);
        Cleanse(mac);
    }

    std::array<uint8_t, kMacSize> Mac(ByteView data) const {
        std::array<uint8_t, kMacSize> out{};
        unsigned int length = 0;
        if (!HMAC(EVP_sha256(), mac.data(), static_cast<int>(mac.size()), data.data(), data.size(), out.data(),
                  &length) ||
            length != out.size()) {
            out.fill(0);
        }
        return out;
    }
};

std::unique_ptr<FileCredentialStore> FileCredentialStore::Open(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        // Only a folder made here gets its permissions set; an existing one keeps its own.
        if (!ec) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (ec || !fs::is_directory(folder, ec)) {
        Log::Error("Credential store: " + folder.string() + " is not a usable folder" +
                   (ec ? " (" + ec.message() + ")" : std::string()));
        return nullptr;
    }

    const fs::path filePath = folder / kFileName;
    const fs::path keyPath = folder / kKeyFileName;
    // Saves write one file at a time, under the store's lock; one killed before its rename
    // leaves its temporary file (an older secret) behind, removed here.
    if (const size_t stale = credentials_detail::RemoveTemporaryFiles(filePath) +
                             credentials_detail::RemoveTemporaryFiles(keyPath))
        Log::Warning("Credential store: removed " + std::to_string(stale) + " temporary file(s) of interrupted saves");
    PrivateFileRead key = credentials_detail::ReadPrivateFile(keyPath, kKeyFileSize);
    // The bytes are split at fixed positions below, so a key file of another length cannot be
    // used.
    if (key.state == PrivateFileRead::State::Read && key.bytes.size() != kKeyFileSize) {
        key.state = PrivateFileRead::State::Unusable;
        key.error = "wrong size";
    }
    if (key.state != PrivateFileRead::State::Read) {
        // Without its key the secrets file can never be read again: keep it aside with the key.
        if (key.state == PrivateFileRead::State::Unusable) credentials_detail::KeepAside(keyPath, key.error);
        // `exists` follows links and reports false for a dangling one, so the link itself is
        // tested too.
        if (fs::exists(filePath, ec) || fs::is_symlink(filePath, ec)) {
            credentials_detail::KeepAside(filePath, "its key is missing or unreadable");
        }
        auto fresh = SecureRandomBytes(kKeyFileSize);
        std::string error = "no secure random bytes";
        if (!fresh || !credentials_detail::WritePrivateFileAtomically(keyPath, *fresh, error)) {
            if (fresh) Cleanse(*fresh);
            Log::Error("Credential store: cannot create " + keyPath.string() + " (" + error + ")");
            return nullptr;
        }
        // From here a key just made and one read from disk are handled alike.
        key.bytes = std::move(*fresh);
    }

    auto keys = std::make_unique<Keys>();
    // The first 16 bytes are the cipher key and the other 32 the HMAC key; changing this split
    // would make existing files unreadable.
    keys->aes.assign(key.bytes.begin(), key.bytes.begin() + kAesKeySize);
    keys->mac.assign(key.bytes.begin() + kAesKeySize, key.bytes.end());
    Cleanse(key.bytes);
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<FileCredentialStore> store(new FileCredentialStore(folder, std::move(keys)));
    store->Load();
    return store;
}

// The paths are built from the member `folder_`, which is declared before them, because the
// parameter has already been moved from.
FileCredentialStore::FileCredentialStore(std::filesystem::path folder, std::unique_ptr<Keys> keys)
    : folder_(std::move(folder)),
      filePath_(folder_ / kFileName),
      keyPath_(folder_ / kKeyFileName),
      keys_(std::move(keys)) {}

FileCredentialStore::~FileCredentialStore() {
    for (auto& entry : secrets_) Cleanse(entry.second);
}

void FileCredentialStore::Load() {
    PrivateFileRead file = credentials_detail::ReadPrivateFile(filePath_, kMaxFileSize);
    if (file.state == PrivateFileRead::State::Missing) return;
    std::string problem = file.error;
    if (file.state == PrivateFileRead::State::Read) {
        const ByteView bytes = file.bytes;
        // The smallest file is 21 + 16 + 32 = 69 bytes. Testing the size first keeps the reads
        // after it in bounds and the subtraction of kMacSize from wrapping.
        if (bytes.size() < kHeaderSize + kAesBlockSize + kMacSize ||
            !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) || bytes[kMagic.size()] != kVersion) {
            problem = "not a credential file";
        } else {
            const ByteView signedPart = bytes.first(bytes.size() - kMacSize);
            const auto mac = keys_->Mac(signedPart);
            // CRYPTO_memcmp takes the same time wherever the first difference lies, so timing does
            // not reveal how much of the code matched.
            if (CRYPTO_memcmp(mac.data(), bytes.data() + signedPart.size(), kMacSize) != 0) {
                problem = "damaged, altered or written with another key";
            } else {
                const ByteView iv = bytes.subspan(kMagic.size() + 1, kAesBlockSize);
                auto plain = AesCbcDecrypt(keys_->aes, iv, signedPart.subspan(kHeaderSize));
                auto secrets = plain ? Deserialize(*plain) : std::nullopt;
                // The entries have been copied out by now, so the plain text is wiped whether or
                // not they parsed.
                if (plain) Cleanse(*plain);
                if (secrets) {
                    secrets_ = std::move(*secrets);
                    return;
                }
                problem = "unreadable content";
            }
        }
    }
    // Reached by every outcome except a missing file and a successful load; `secrets_` is still
    // empty, and moving the file aside keeps the next Save from overwriting it.
    credentials_detail::KeepAside(filePath_, problem);
}

bool FileCredentialStore::Save() {
    Bytes plain = Serialize(secrets_);
    // A new IV for each save makes equal contents encrypt differently.
    const auto iv = SecureRandomBytes(kAesBlockSize);
    auto cipher = iv ? AesCbcEncrypt(keys_->aes, *iv, plain) : std::nullopt;
    // Wiped before the result is tested, so the failure path is covered too.
    Cleanse(plain);
    if (!cipher) {
        Log::Error("Credential store: cannot encrypt the secrets; " + filePath_.string() + " left as it was");
        return false;
    }
    Bytes file(kMagic.begin(), kMagic.end());
    file.push_back(kVersion);
    file.insert(file.end(), iv->begin(), iv->end());
    file.insert(file.end(), cipher->begin(), cipher->end());
    // Computed last, so it covers the magic, version and IV as well as the cipher text.
    const auto mac = keys_->Mac(file);
    file.insert(file.end(), mac.begin(), mac.end());

    std::string error;
    // A failed write does not undo the change in the map, so Get follows the new state although
    // the caller receives false.
    if (!credentials_detail::WritePrivateFileAtomically(filePath_, file, error)) {
        Log::Error("Credential store: cannot write " + filePath_.string() + " (" + error + ")");
        return false;
    }
    return true;
}

bool FileCredentialStore::Put(std::string_view profileId, std::string_view secret) {
    std::lock_guard lock(mutex_);
    // Checked before the map is touched, so a refused secret leaves the earlier one in place.
    if (FileSizeWith(secrets_, profileId, secret) > kMaxFileSize) {
        // Written, it would be refused as damaged on the next open, and every secret with it.
        Log::Error("Credential store: secret refused, the file would be too large; the store is left as it was");
        return false;
    }
    auto it = secrets_.find(profileId);
    if (it == secrets_.end()) {
        secrets_.emplace(std::string(profileId), std::string(secret));
    } else {
        // Wiped before the assignment, which may free the old buffer or leave the tail of a longer
        // secret in it.
        Cleanse(it->second);
        it->second.assign(secret);
    }
    return Save();
}

std::optional<std::string> FileCredentialStore::Get(std::string_view profileId) const {
    std::lock_guard lock(mutex_);
    const auto it = secrets_.find(profileId);
    if (it == secrets_.end()) return std::nullopt;
    // Returns a copy, which later changes to the store do not affect and which the store does not
    // wipe.
    return it->second;
}

bool FileCredentialStore::Erase(std::string_view profileId) {
    std::lock_guard lock(mutex_);
    const auto it = secrets_.find(profileId);
    // An absent id succeeds without rewriting the file.
    if (it == secrets_.end()) return true;
    Cleanse(it->second);
    secrets_.erase(it);
    return Save();
}

}  // namespace eng
