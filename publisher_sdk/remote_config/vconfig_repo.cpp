/*
 * Serves the stored reply from an immutable snapshot that is loaded from the data pool on first
 * use. Getters copy out of the snapshot they took, so a Save running meanwhile cannot change what
 * they return.
 */
#include "publisher_sdk/remote_config/vconfig_repo.hpp"

#include "publisher_sdk/core/vdata_pool.hpp"

namespace Vesmar::VesmarCore {

std::shared_ptr<const VConfigRepo::Snapshot> VConfigRepo::Make(ConfigResponse reply) {
    auto snapshot = std::make_shared<Snapshot>();
    // Both maps are derived before the reply is moved away below.
    snapshot->configs = reply.Configs();
    snapshot->testingConfigs = reply.TestingConfigs();
    snapshot->response = std::move(reply);
    return snapshot;
}

std::shared_ptr<const VConfigRepo::Snapshot> VConfigRepo::Current() {
    std::lock_guard lock(mutex_);
    if (!current_) current_ = Make(VDataPool::Instance().GetOrSet<ConfigResponse>(kKey, ConfigResponse{}));
    return current_;
}

std::optional<std::string> VConfigRepo::RunningAbTesting() { return Current()->response.runningAbTesting; }

ConfigResponse::ValueMap VConfigRepo::Configs() { return Current()->configs; }

ConfigResponse::ValueMap VConfigRepo::TestingConfigs() { return Current()->testingConfigs; }

ConfigResponse::FlagMap VConfigRepo::CampaignMeta() { return Current()->response.CampaignMeta(); }

void VConfigRepo::Save(ConfigResponse reply) {
    auto snapshot = Make(std::move(reply));
    std::lock_guard lock(mutex_);
    // Storing comes before the swap, so if it throws, readers keep the previous snapshot.
    VDataPool::Instance().Save(kKey, snapshot->response);
    current_ = std::move(snapshot);
}

void VConfigRepo::ResetForTests() {
    std::lock_guard lock(mutex_);
    current_.reset();
}

}  // namespace Vesmar::VesmarCore
