/*
 * Holds secrets in memory by profile id, under one mutex for the whole of each call.
 */
#include "engine/credentials/credential_store.hpp"

namespace eng {

bool MemoryCredentialStore::Put(std::string_view profileId, std::string_view secret) {
    std::lock_guard lock(mutex_);
    secrets_.insert_or_assign(std::string(profileId), std::string(secret));
    return true;
}

std::optional<std::string> MemoryCredentialStore::Get(std::string_view profileId) const {
    std::lock_guard lock(mutex_);
    const auto it = secrets_.find(profileId);
    if (it == secrets_.end()) return std::nullopt;
    // Copied while the lock is still held, so a later Put or Erase cannot change the caller's
    // string.
    return it->second;
}

bool MemoryCredentialStore::Erase(std::string_view profileId) {
    std::lock_guard lock(mutex_);
    if (const auto it = secrets_.find(profileId); it != secrets_.end()) secrets_.erase(it);
    return true;
}

}  // namespace eng
