#pragma once
// The wrapper over the ad-mediation and header-bidding SDKs, on the child node
// "MaxMediationManager" that the ads facade creates. It raises `onInitializedSuccess` once the
// SDK is ready; towards the facade it loads and shows interstitial and rewarded ads (each show
// returns whether the ad was shown and later runs exactly one of its three actions) and the
// banner.

#include <functional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/scene/scene.hpp"

class MaxMediationAdsManager : public eng::Component {
public:
    static eng::Handle<MaxMediationAdsManager> instance;

    bool isInited = false;
    bool isReady = false;
    /// No full-screen ad is open.
    bool isClosedAds = true;
    eng::Event<> onInitializedSuccess;

    void Awake() override;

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
};
