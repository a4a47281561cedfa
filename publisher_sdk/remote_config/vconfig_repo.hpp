#pragma once
// The last configuration reply received, kept in the data pool under "VESMAR_CONFIG_VER_2_" (an
// empty reply is stored on the first start), with the maps derived from it. Loaded when first
// used; replaced only by Save after a successful download. The reply and its maps are swapped
// as one snapshot, so readers on any thread see one reply or the next, never a mix.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "publisher_sdk/remote_config/config_response.hpp"

namespace Vesmar::VesmarCore {

class VConfigRepo {
public:
    /// The data-pool key of the stored reply.
    static constexpr const char* kKey = "VESMAR_CONFIG_VER_2_";

    /// The stored reply's running test, or none.
    static std::optional<std::string> RunningAbTesting();
    /// Every configuration value of the stored reply.
    static ConfigResponse::ValueMap Configs();
    /// The test values of the stored reply.
    static ConfigResponse::ValueMap TestingConfigs();
    /// The stored campaign flags.
    static ConfigResponse::FlagMap CampaignMeta();
    /// Replaces the stored reply and its derived maps, and stores it in the data pool.
    static void Save(ConfigResponse reply);

    /// Forgets the loaded reply, as a restart would (tests).
    static void ResetForTests();

private:
    struct Snapshot {
        ConfigResponse response;
        ConfigResponse::ValueMap configs;
        ConfigResponse::ValueMap testingConfigs;
    };
    static std::shared_ptr<const Snapshot> Current();
    static std::shared_ptr<const Snapshot> Make(ConfigResponse reply);

    static inline std::mutex mutex_;  // held while loading or saving; before any data-pool key
    static inline std::shared_ptr<const Snapshot> current_;
};

}  // namespace Vesmar::VesmarCore
