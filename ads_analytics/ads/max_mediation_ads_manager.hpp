#pragma once
// The wrapper over the ad-mediation and header-bidding SDKs, on the child node
// "MaxMediationManager" that the ads facade creates. It raises `onInitializedSuccess` once the
// SDK is ready; towards the facade it loads and shows interstitial and rewarded ads (each show
// returns whether the ad was shown and later runs its finish, skip or fail action) and the
// banner.
//
// The SDK calls back on its own thread; every callback is moved to the main thread through the
// dispatcher before it touches this object. Failed loads retry with back-off: interstitials
// after 16 x 2^(min(n, 6) - 1) s of real time, rewarded ads after 2^min(6, n) s of game time
// (n consecutive failures). A rewarded ad hidden without its reward reaches the skip action
// 0.1 s (real time) after it closed; a reward received first wins. Every paid impression goes
// to AnalyticsManager::LogAdRevenue.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/sdk/ad_mediation.hpp"

#include "ads_analytics/ads/mediation_settings.hpp"
#include "engine/core/event.hpp"
#include "engine/scene/scene.hpp"

class MaxMediationAdsManager : public eng::Component {
public:
    static eng::Handle<MaxMediationAdsManager> instance;
    /// Real seconds between a rewarded ad's close and its skip check.
    static constexpr float delayCloseAdsToSkip = 0.1f;

    /// The ad units and header-bidding ids, from the settings asset when the wrapper wakes.
    MediationSettings ids;

    bool isInited = false;
    bool isReady = false;
    eng::Event<> onInitializedSuccess;
    int32_t interstitialRetryAttempt = 0;
    int32_t rewardedRetryAttempt = 0;
    int32_t appOpenAdsRetryAttempt = 0;
    bool isInterstitialReady = false;
    bool isLoadingInterstitial = false;
    /// The current rewarded ad granted its reward.
    bool shouldReward = false;
    /// No full-screen ad is open.
    bool isClosedAds = true;
    std::function<void()> finishedCallback;
    std::function<void()> skippedCallback;
    std::function<void()> failedCallback;
    bool hasBanner = false;
    bool isLoadingBanner = false;
    bool bannerIsShow = false;
    /// Consecutive banner load failures (a failed banner load backs off as rewarded ads do).
    int32_t bannerRetryAttempt = 0;

    void Awake() override;
    /// Every pause and resume of the app goes to the app-open timing.
    void OnApplicationPause(bool paused) override;

    void InitMaxMediation();
    /// The SDK holds a loaded interstitial.
    bool IsInterstitialReady();
    void LoadInterstitial();
    bool ShowInterstitial(std::function<void()> finish, std::function<void()> skipped, std::function<void()> failed,
                          const std::string& placementName);
    bool ShowRewardedAd(std::function<void()> finish, std::function<void()> skipped, std::function<void()> failed,
                        const std::string& placementName);
    /// The SDK holds a loaded rewarded ad.
    bool IsCanShowVideo();
    void LoadRewardedAd();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerIsShowing();
    void LoadingBanner();
    /// The mediation SDK's consent dialog for an existing user.
    void LoadAndShowCmpFlow();

    /// Seconds before the next interstitial load after `attempt` consecutive failures.
    static double InterstitialRetryDelay(int32_t attempt);
    /// Seconds before the next rewarded or app-open load after `attempt` consecutive failures.
    static double RewardedRetryDelay(int32_t attempt);

private:
    void OnSdkInitialized();
    void SetInterstitialCallbacks();
    void SetRewardedCallbacks();
    void SetAppOpenCallbacks();
    void SetBannerCallbacks();
    /// Asks for a bid, then creates the mediation banner with the bid (or its error) attached.
    void LoadBanner();
    void CreateMediationBanner();
    void OnBannerLoadFailed();
    void OnInterstitialLoadFailed(const std::string& message);
    void OnInterstitialDisplayFailed();
    void OnInterstitialHidden();
    void OnRewardedLoadFailed();
    void OnRewardedDisplayFailed();
    void OnRewardReceived(const std::string& placement);
    void OnRewardedHidden();
    /// Runs `fn` on this wrapper on the main thread, when it still exists then.
    std::function<void()> OnMain(std::function<void(MaxMediationAdsManager&)> fn);

    bool bannerCreated_ = false;  // a mediation banner object exists
};
