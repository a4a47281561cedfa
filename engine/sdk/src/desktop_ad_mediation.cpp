/*
 * Plays the part of an ad service on the desktop, with no network behind it. Loads fail unless
 * filling is switched on through the options, and a show is logged and then posted as a
 * play-through. Results are posted with the configured delay.
 */
#include "engine/sdk/desktop_ad_mediation.hpp"

#include <cstdlib>
#include <string_view>

#include "engine/core/log.hpp"

namespace eng::sdk {

DesktopAdOptions DesktopAdOptions::FromEnvironment() {
    DesktopAdOptions options;
    const char* fill = std::getenv("ZG_DESKTOP_ADS");
    // Only the exact text "1" enables filling; an unset variable, "0" or "true" leaves it off.
    options.fill = fill && std::string_view(fill) == "1";
    return options;
}

void DesktopAdMediation::AnswerInitialize(std::function<void()> deliver) {
    PostCallback(std::move(deliver), options_.delay);
}

void DesktopAdMediation::AnswerLoad(AdFormat format, const std::string& unit) {
    AdInfo info = InfoFor(format, unit, "");
    // Checked before fill, so a load made too early reports the not-started error even when ads
    // are enabled.
    if (!IsInitialized())
        PostEvent(AdEvent::LoadFailed, format, unit, info, {kAdErrorNotStarted, "the SDK is not initialised"}, {},
                  options_.delay);
    else if (options_.fill)
        PostEvent(AdEvent::Loaded, format, unit, info, {}, {}, options_.delay);
    else
        PostEvent(AdEvent::LoadFailed, format, unit, info, {kAdErrorNoFill, "no ad on the desktop"}, {},
                  options_.delay);
}

void DesktopAdMediation::AnswerShow(FullScreenFormat format, const std::string& unit, const AdInfo& info) {
    Log::Info(std::string("Desktop ads: showing ") + AdFormatName(format) + " ad for placement '" + info.placement +
              "'");
    std::optional<AdReward> reward;
    // Other formats pass an empty reward to the play-through.
    if (format == FullScreenFormat::Rewarded) reward = AdReward{"coins", 1};
    PostPlayThrough(ToAdFormat(format), unit, info, reward, options_.delay, options_.watch);
}

AdInfo DesktopAdMediation::BaseInfo(AdFormat /*format*/) { return {"Desktop", "", "", 0.0005, "estimated", ""}; }

}  // namespace eng::sdk
