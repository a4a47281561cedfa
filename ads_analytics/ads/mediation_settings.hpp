#pragma once
// The mediation wrapper's identifiers, from the settings asset "Settings/ads": the ad units of
// the four formats (16 lower-case hex digits each) and the header-bidding app id and banner slot.

#include <string>

#include "engine/json/json.hpp"

struct MediationSettings {
    static constexpr const char* kResource = "Settings/ads";

    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string AppOpenAdUnitId;
    std::string BidAppId;
    std::string BannerSlotId;
    ZG_JSON_FIELDS(MediationSettings, InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId, AppOpenAdUnitId, BidAppId,
                   BannerSlotId)

    /// The asset; empty identifiers (with an error logged) when it is missing or does not read.
    static MediationSettings Load();
};
