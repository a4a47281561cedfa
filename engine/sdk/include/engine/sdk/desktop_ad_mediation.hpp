#pragma once
/// Ad-mediation SDK for desktop runs. By default no ad fills: every load fails with
/// `kAdErrorNoFill` after a short delay, so no ad is ever ready. With `fill` (the developer
/// setting ZG_DESKTOP_ADS=1 in the environment) every ad loads after the delay and every show
/// plays through (displayed and revenue paid after the delay; the reward for rewarded ads and
/// hidden after `watch` more). All callbacks come
/// on the SDK's own callback thread. Loads and banners asked for before the "initialised"
/// callback fail with `kAdErrorNotStarted`. Nothing is drawn; a shown ad is one log line.

#include <chrono>

#include "engine/sdk/ad_mediation_stand_in.hpp"

namespace eng::sdk {

/// Tuning of the desktop stand-in.
struct DesktopAdOptions {
    /// Time from a call to its first callback.
    std::chrono::milliseconds delay{200};
    /// The answer of `IsTablet`.
    bool tablet = false;
    /// Whether loads find an ad.
    bool fill = false;
    /// How long a shown ad plays before it is hidden: longer than the game's shortest counted
    /// watch, so a desktop ad pays.
    std::chrono::milliseconds watch{12000};

    /// The defaults, with `fill` from the environment's ZG_DESKTOP_ADS ("1" turns it on).
    static DesktopAdOptions FromEnvironment();
};

class DesktopAdMediation final : public AdMediationStandIn {
public:
    explicit DesktopAdMediation(DesktopAdOptions options = DesktopAdOptions::FromEnvironment())
        : AdMediationStandIn(callbacks_), options_(options) {}

protected:
    void AnswerInitialize(std::function<void()> deliver) override;
    void AnswerLoad(AdFormat format, const std::string& unit) override;
    void AnswerShow(FullScreenFormat format, const std::string& unit, const AdInfo& info) override;
    bool AnswerIsTablet() override { return options_.tablet; }
    std::optional<AdError> AnswerConsentDialog() override { return std::nullopt; }
    AdInfo BaseInfo(AdFormat format) override;
    Ms AnswerDelay() override { return options_.delay; }

private:
    const DesktopAdOptions options_;
    CallbackThread callbacks_;  // last: delivery stops before anything else of this is torn down
};

}  // namespace eng::sdk
