#pragma once
/// A protected store of secrets by profile id (the game keeps the session token here, never in
/// the preference store). Backends: `MemoryCredentialStore` below for tests, and
/// `FileCredentialStore` (file_credential_store.hpp) for the app. No backend logs a secret or a
/// profile id. All methods are safe from any thread.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    /// Stores `secret` under `profileId`, replacing any earlier one. False when it could not be
    /// made durable (logged); the secret is then still served for the rest of the run.
    virtual bool Put(std::string_view profileId, std::string_view secret) = 0;
    /// The secret under `profileId`, or none.
    virtual std::optional<std::string> Get(std::string_view profileId) const = 0;
    /// Removes the secret under `profileId` (nothing to do when absent is success). False when
    /// the removal could not be made durable.
    virtual bool Erase(std::string_view profileId) = 0;
};

/// Secrets kept in memory only (tests, and runs without a data folder).
class MemoryCredentialStore final : public CredentialStore {
public:
    /// Stores in memory; always true.
    bool Put(std::string_view profileId, std::string_view secret) override;
    /// The stored secret, or none.
    std::optional<std::string> Get(std::string_view profileId) const override;
    /// Removes from memory; always true.
    bool Erase(std::string_view profileId) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> secrets_;
};

}  // namespace eng
