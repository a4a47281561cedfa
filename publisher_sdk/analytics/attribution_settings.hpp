#pragma once
// The attribution services' settings assets: per-build client identifiers, none of them secret.
// "AppsFlyerSettings" is read by the attribution glue when it is placed in a scene;
// "VesmarAdjustSettings" belongs to a second service that nothing uses.

#include <functional>
#include <optional>
#include <string>

#include "engine/json/json.hpp"

namespace Vesmar::VesmarAnalytics {

struct AppsFlyerSettings {
    static constexpr const char* kResource = "AppsFlyerSettings";
    std::string devKey;
    std::string appID;
    bool getConversionData = false;
    ZG_JSON_FIELDS(AppsFlyerSettings, devKey, appID, getConversionData)

    /// The asset, or none when it is missing or does not read.
    static std::optional<AppsFlyerSettings> Load();
};

struct VesmarAdjustSettings {
    static constexpr const char* kResource = "VesmarAdjustSettings";
    /// Raised when the asset is validated.
    static inline std::function<void()> validateEvent;

    std::string appToken;
    std::string eventInterstitialShowToken;
    std::string eventInterstitialDisplayedToken;
    std::string eventRewardedShowToken;
    std::string eventRewardedDisplayedToken;
    ZG_JSON_FIELDS(VesmarAdjustSettings, appToken, eventInterstitialShowToken, eventInterstitialDisplayedToken,
                   eventRewardedShowToken, eventRewardedDisplayedToken)

    /// The asset, or empty settings when it is missing or does not read.
    static VesmarAdjustSettings LoadInstance();
};

}  // namespace Vesmar::VesmarAnalytics
