#include "engine/sdk/desktop_ad_mediation.hpp"

#include "engine/core/log.hpp"

namespace eng::sdk {

void DesktopAdMediation::AnswerInitialize(std::function<void()> deliver) {
    PostCallback(std::move(deliver), options_.delay);
}

void DesktopAdMediation::AnswerLoad(AdFormat format, const std::string& unit) {
    AdInfo info = InfoFor(format, unit, "");
    if (IsInitialized())
        PostEvent(AdEvent::Loaded, format, unit, info, {}, {}, options_.delay);
    else
        PostEvent(AdEvent::LoadFailed, format, unit, info, {kAdErrorNotStarted, "the SDK is not initialised"}, {},
                  options_.delay);
}

void DesktopAdMediation::AnswerShow(FullScreenFormat format, const std::string& unit, const AdInfo& info) {
    Log::Info(std::string("Desktop ads: showing ") + AdFormatName(format) + " ad for placement '" + info.placement +
              "'");
    std::optional<AdReward> reward;
    if (format == FullScreenFormat::Rewarded) reward = AdReward{"coins", 1};
    PostPlayThrough(ToAdFormat(format), unit, info, reward, options_.delay);
}

AdInfo DesktopAdMediation::BaseInfo(AdFormat /*format*/) { return {"Desktop", "", "", 0.0005, "estimated", ""}; }

}  // namespace eng::sdk
