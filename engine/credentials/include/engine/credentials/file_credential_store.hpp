#pragma once
/// FileCredentialStore: the secrets of the credential store in a file of their own in the
/// app's data folder, apart from the preference store:
///   - "credentials.bin": the secrets, encrypted with AES-128-CBC and authenticated with
///     HMAC-SHA-256 (a damaged or altered file is detected, not half-read);
///   - "credentials.key": the per-installation keys, 48 random bytes made on first use.
/// Both files are created with mode 0600 (the permissions are tightened when found wider),
/// written atomically (temporary file in the same folder, fsync, rename, fsync of the folder)
/// and opened without following symbolic links. Saves run one at a time; the temporary file of
/// a save killed before its rename is removed when the store is next opened.
///
/// What this protects against: casual reading of the data folder, backups and copies that take
/// the secrets file without its key, and a torn or damaged file. It does not protect against
/// code running as the same user, which can read the key file as well; that needs a platform
/// key store.
///
/// A file that cannot be read (damaged, altered, written with another key) is logged as a
/// warning, renamed aside with a ".unreadable-<time>" suffix and the store starts empty. No
/// secret and no profile id is ever logged. All methods are safe from any thread.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/credentials/credential_store.hpp"

namespace eng {

/// Secrets in an encrypted file in a given folder (see the overview above).
class FileCredentialStore final : public CredentialStore {
public:
    /// Opens the store in `folder` (made with mode 0700 when missing), reading or creating its
    /// key and reading its secrets. Null (logged) when the folder or the key file cannot be used.
    static std::unique_ptr<FileCredentialStore> Open(const std::filesystem::path& folder);

    ~FileCredentialStore() override;
    FileCredentialStore(const FileCredentialStore&) = delete;
    FileCredentialStore& operator=(const FileCredentialStore&) = delete;

    /// Stores and rewrites the file. A secret that would make the file larger than 1 MiB is
    /// refused (false, logged) and the store is left as it was.
    bool Put(std::string_view profileId, std::string_view secret) override;
    /// The stored secret, or none.
    std::optional<std::string> Get(std::string_view profileId) const override;
    /// Removes and rewrites the file.
    bool Erase(std::string_view profileId) override;

    /// The secrets file.
    const std::filesystem::path& FilePath() const { return filePath_; }
    /// The key file.
    const std::filesystem::path& KeyPath() const { return keyPath_; }

    /// Name of the secrets file inside the folder.
    static constexpr const char* kFileName = "credentials.bin";
    /// Name of the key file inside the folder.
    static constexpr const char* kKeyFileName = "credentials.key";

private:
    struct Keys;
    FileCredentialStore(std::filesystem::path folder, std::unique_ptr<Keys> keys);
    void Load();
    bool Save();

    std::filesystem::path folder_;
    std::filesystem::path filePath_;
    std::filesystem::path keyPath_;
    std::unique_ptr<Keys> keys_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> secrets_;
};

}  // namespace eng
