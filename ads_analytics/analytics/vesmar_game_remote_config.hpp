#pragma once
// The game's typed record of the publisher's remote configuration: the interstitial pauses and
// the level gates of interstitial and app-open ads. Every key is optional; one value that does
// not convert gives all four their defaults.

#include <cstdint>

#include "engine/json/json.hpp"
#include "publisher_sdk/remote_config/vesmar_config.hpp"

class VesmarGameRemoteConfig : public Vesmar::VesmarCore::VesmarConfig {
public:
    int32_t InterAdsBreakTime = 60;    // seconds between two interstitials
    int32_t RewardAdsBreakTime = 15;   // seconds from a play-on or end-of-level rewarded ad to the next interstitial
    int32_t LevelShowInterAds = 10;    // passed level from which interstitials and the banner show
    int32_t LevelShowAppOpenAds = 10;  // passed level from which app-open ads show
    ZG_JSON_FIELDS(VesmarGameRemoteConfig, InterAdsBreakTime, RewardAdsBreakTime, LevelShowInterAds, LevelShowAppOpenAds)

    /// Lets ConfigManager's remote getters read this record, asked afresh at every call.
    static void InstallConfigHook();
};
