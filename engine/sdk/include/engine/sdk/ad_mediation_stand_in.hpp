#pragma once
/// What the desktop and the fake ad-mediation SDKs share: the call log, the callbacks per
/// format, which full-screen units hold a loaded ad, which banners exist, and delivery of every
/// callback on the stand-in's callback thread.
///
/// A subclass only decides how the SDK answers: the initialisation, each load (banners load
/// when they are created) and each show of a loaded ad. Readiness follows the delivered
/// callbacks: loaded marks a unit ready, load-failed and a show mark it not ready. A show
/// without a loaded ad always answers display-failed with `kAdErrorNotReady`. Events of a
/// banner that was destroyed (or created again) before they were delivered are dropped.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/sdk/ad_mediation.hpp"
#include "engine/sdk/callback_thread.hpp"

namespace eng::sdk {

/// Every callback of the SDK, as one event to deliver.
enum class AdEvent { Loaded, LoadFailed, DisplayFailed, Displayed, Clicked, Hidden, RevenuePaid, RewardReceived };

class AdMediationStandIn : public AdMediation {
public:
    ~AdMediationStandIn() override;

    // AdMediation: each call is recorded first.
    void Initialize(std::function<void()> onInitialised) final;
    void SetCallbacks(AdFormat format, AdCallbacks callbacks) final;
    void LoadAd(FullScreenFormat format, const std::string& unit) final;
    bool IsAdReady(FullScreenFormat format, const std::string& unit) final;
    void ShowAd(FullScreenFormat format, const std::string& unit, const std::string& placement) final;
    void CreateBanner(const std::string& unit, BannerPosition position) final;
    void SetBannerBackgroundColor(const std::string& unit, Color color) final;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) final;
    void ShowBanner(const std::string& unit) final;
    void HideBanner(const std::string& unit) final;
    void DestroyBanner(const std::string& unit) final;
    bool IsTablet() final;
    void ShowConsentDialogForExistingUser(ConsentDialogDone onDone) final;
    const CallLog& Calls() const final;

    /// True once the "initialised" callback has been delivered.
    bool IsInitialized() const;
    /// Waits until every callback posted so far has run.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    /// Id of the callback thread (a default id before the first callback).
    std::thread::id CallbackThreadId() const;

protected:
    using Ms = std::chrono::milliseconds;

    /// `callbacks`: the concrete stand-in's own callback thread, declared as its last member so
    /// that delivery stops before anything else of the stand-in is torn down. Only bound here.
    explicit AdMediationStandIn(CallbackThread& callbacks);

    /// Answers `Initialize`: post (or keep for later) `deliver`, which marks the SDK initialised
    /// and runs the game's callback.
    virtual void AnswerInitialize(std::function<void()> deliver) = 0;
    /// Answers a load of `unit` (a banner's when it is created), typically with `PostEvent`.
    virtual void AnswerLoad(AdFormat format, const std::string& unit) = 0;
    /// Answers a show of a loaded ad, which is already marked used; `info` carries the placement.
    virtual void AnswerShow(FullScreenFormat format, const std::string& unit, const AdInfo& info) = 0;
    /// The answer of `IsTablet`.
    virtual bool AnswerIsTablet() = 0;
    /// The error the consent dialog completes with (none for success).
    virtual std::optional<AdError> AnswerConsentDialog() = 0;
    /// Network, revenue and precision of the ad information of `format`.
    virtual AdInfo BaseInfo(AdFormat format) = 0;
    /// Time from a call to the answers the base class gives itself (not-ready, consent dialog).
    virtual Ms AnswerDelay() { return Ms(0); }

    /// The ad information sent with callbacks of `unit`.
    AdInfo InfoFor(AdFormat format, const std::string& unit, const std::string& placement);
    /// Delivers one callback after `delay`.
    void PostEvent(AdEvent event, AdFormat format, const std::string& unit, const AdInfo& info, AdError error = {},
                   AdReward reward = {}, Ms delay = Ms(0));
    /// Delivers a show that plays through: displayed, revenue paid, reward received (when
    /// `reward` is set) after `delay`, hidden after `delay` + `watch`.
    void PostPlayThrough(AdFormat format, const std::string& unit, const AdInfo& info,
                         const std::optional<AdReward>& reward, Ms delay = Ms(0), Ms watch = Ms(0));
    /// Runs `callback` on the callback thread after `delay`.
    void PostCallback(std::function<void()> callback, Ms delay = Ms(0));

private:
    struct Core;
    std::unique_ptr<Core> core_;
};

}  // namespace eng::sdk
