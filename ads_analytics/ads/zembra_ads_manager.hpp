#pragma once
// The one object through which the game asks for ads. It runs the consent step when it starts,
// creates the mediation wrapper (child node "MaxMediationManager") once ads may be requested,
// and offers an interstitial behind a pause, a rewarded video (an interstitial stands in when no
// rewarded ad is ready), the banner and readiness tests.
//
// Every full-screen request ends with exactly one result (0 success, 1 skipped, 2 watched too
// briefly, -1 failed) and one yes/no report to `endShowAdRequest`; the kit's sound is muted
// from the request's show decision to its end. Each request has its own id: the wrapper's
// handlers of an earlier or already ended request are ignored, so a late reward after the skip
// check never gives a second result.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/scene/scene.hpp"

class MaxMediationAdsManager;

class ZembraAdsManager : public eng::Component {
public:
    static eng::Handle<ZembraAdsManager> instance;

    /// The ad SDK reported ready.
    bool DaKhoiTao = false;
    /// Placement of the current or last full-screen request.
    std::string cachePlacement;
    /// Reference of the interstitial pause (20 minutes before construction).
    eng::DateTime LastTimeShowVideoAd;
    /// When the current request was made.
    eng::DateTime startTime;
    /// 0 no request, 1 rewarded request, 2 interstitial request.
    int32_t requestingVideo = 0;
    std::function<void()> finishedCallback;
    std::function<void()> skippedCallback;
    std::function<void()> failedCallback;
    std::function<void()> cheatCallback;
    std::function<void(bool)> endShowAdRequest;

    ZembraAdsManager();

    void Awake() override;
    void Start() override;

    void ShowInterAds(std::function<void()> finishEvent, const std::string& placement,
                      std::function<void(bool)> onEndShowAdRequest);
    void ShowVideoAds(std::function<void()> finishEvent, std::function<void()> skippedEvent,
                      std::function<void()> failedEvent, std::function<void()> cheatEvent,
                      const std::string& placement, std::function<void(bool)> onEndShowAdRequest);
    /// Ends a request: adsType 0 rewarded, 1 interstitial; `source` is the placement.
    void HandleShowVideoResult(int32_t result, int32_t adsType, bool isDebug, const std::string& source,
                               bool ignoreFail);

    bool IsInterAdReady();
    void LoadInterAd();
    /// A rewarded or an interstitial ad is loaded; otherwise asks for an interstitial load.
    bool IsCanShowVideo(const std::string& placement);

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerIsShowing();

    void CheckConsent();
    void OnUserSetConsent(int32_t choice);
    bool NeedRequirePermisionTracking() { return false; }
    int32_t GetAppTrackingTransparencySetting() { return 0; }

    /// The wrapper, when it exists.
    MaxMediationAdsManager* Wrapper() const;

private:
    void EnableMaxMediationAds();
    void Max_onInitializedSuccess();
    /// The wrapper exists but has not started: start it.
    void StartWrapperIfNeeded();
    /// Keeps the caller's handlers and starts a new request id.
    uint64_t BeginRequest(std::function<void()> finish, std::function<void()> skipped, std::function<void()> failed,
                          std::function<void()> cheat, std::function<void(bool)> onEnd);
    /// Ends request `id` with `result` unless it already ended.
    void EndRequest(uint64_t id, int32_t result, int32_t adsType, bool ignoreFail);
    /// Ends request `id` as not shown: unmuted, popup closed, false reported.
    void EndNotShown(uint64_t id, bool toast);
    void ShowInterStep(uint64_t id);
    void ShowVideoStep(uint64_t id, bool rewarded);
    void Report(bool ok);

    eng::Handle<MaxMediationAdsManager> wrapper_;
    uint64_t requestId_ = 0;
    bool requestOpen_ = false;
};
