/*
 * Drives four ad formats through one SDK and turns its callbacks into main-thread state changes.
 * After InitMaxMediation, OnSdkInitialized registers the callbacks and starts the rewarded and
 * app-open loads, while interstitials and banners wait for a request. Interstitial and rewarded
 * shows share one set of finish, skip and fail actions and the shouldReward and isClosedAds flags,
 * so only one of them may be open at a time. Hiding an ad or failing to load one leads to the next
 * load, which keeps each full-screen format supplied.
 */
#include "ads_analytics/ads/max_mediation_ads_manager.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads_analytics/ads/main_thread_dispatcher.hpp"
#include "ads_analytics/ads/max_app_open_ad_controller.hpp"
#include "ads_analytics/ads/zembra_ads_manager.hpp"
#include "ads_analytics/analytics/analytics_manager.hpp"
#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/sdk/header_bidding.hpp"
#include "engine/sdk/services.hpp"
#include "publisher_sdk/analytics/ad_type.hpp"
#include "ui_framework/helpers/zembra_utils.hpp"
#include "ui_framework/popups/common/popup_ad_loading.hpp"

using eng::sdk::AdFormat;
using eng::sdk::AdInfo;
using eng::sdk::FullScreenFormat;
using Vesmar::VesmarAnalytics::AdType;

eng::Handle<MaxMediationAdsManager> MaxMediationAdsManager::instance;

namespace {

std::string CachePlacement() {
    const ZembraAdsManager* ads = ZembraAdsManager::instance.Get();
    return ads ? ads->cachePlacement : std::string();
}

// A paid impression, on the main thread. Banner and app-open ads carry their own label rather
// than the placement of the last full-screen request.
void ReportRevenue(const AdInfo& info, AdType type) {
    // The ad info is copied into the action because the reference belongs to the SDK's callback,
    // which has returned by the time the action runs. The cached placement is read on the main
    // thread, where the facade writes it.
    MainThreadDispatcher::Post([info, type] {
        std::string placement = CachePlacement();
        if (type == AdType::Banner) placement = "Banner";
        if (type == AdType::AppOpen) placement = "AppOpen";
        AnalyticsManager::LogAdRevenue("AppLovin", info.networkName, info.adFormat, info.adUnitId, info.revenue, "USD",
                                       static_cast<int32_t>(type), info.revenuePrecision, placement, "");
    });
}

void Run(const char* what, const std::function<void()>& fn) {
    if (fn) eng::CallLogged(what, fn);
}

// The handle is taken by value so that it lives in the coroutine's frame across the wait, and it
// is resolved only afterwards because the wrapper may be destroyed meanwhile. A reward that
// arrives during the wait sets shouldReward, and the skip action is then left out.
eng::Routine SkipCheck(eng::Handle<MaxMediationAdsManager> wrapper) {
    co_await eng::WaitForSecondsRealtime(MaxMediationAdsManager::delayCloseAdsToSkip);
    MaxMediationAdsManager* w = wrapper.Get();
    if (w && !w->shouldReward) Run("MaxMediationAdsManager skippedCallback", w->skippedCallback);
}

}  // namespace

double MaxMediationAdsManager::InterstitialRetryDelay(int32_t attempt) {
    // Attempt 1 gives 16 x 2^0 = 16 s, attempt 2 gives 32 s and attempt 6 gives 512 s, where the
    // delay stays for later attempts.
    return 16.0 * std::pow(2.0, std::min(attempt, 6) - 1);
}

// Attempt 1 gives 2 s, attempt 3 gives 8 s, and from attempt 6 on the delay stays at 64 s.
double MaxMediationAdsManager::RewardedRetryDelay(int32_t attempt) { return std::pow(2.0, std::min(6, attempt)); }

void MaxMediationAdsManager::Awake() {
    instance = this;
    isInited = false;
    // The identifiers must be in place before InitMaxMediation, which passes the bidding app id
    // on, and before any load.
    ids = MediationSettings::Load();
}

// Wraps a member step in two layers. The outer function may be called on the SDK's thread and does
// nothing but post; the inner one resolves the handle on the main thread and drops the step if the
// wrapper has gone. The outer function can be called many times, so fn is copied into each post
// rather than moved.
std::function<void()> MaxMediationAdsManager::OnMain(std::function<void(MaxMediationAdsManager&)> fn) {
    const eng::Handle<MaxMediationAdsManager> self = this;
    return [self, fn = std::move(fn)] {
        MainThreadDispatcher::Post([self, fn] {
            if (MaxMediationAdsManager* w = self.Get()) fn(*w);
        });
    };
}

// Start-up.

void MaxMediationAdsManager::InitMaxMediation() {
    // This stops a restart only after initialisation has finished. A call made before that starts
    // both SDKs again, and the same check in OnSdkInitialized lets only the first completion
    // through.
    if (isInited) return;
    isReady = false;
    eng::sdk::HeaderBiddingOptions options;
    options.appId = ids.BidAppId;
    options.testing = false;
    options.logging = false;
    options.useGeoLocation = true;
    options.mraidPolicy = eng::sdk::MraidPolicy::Custom;
    options.adNetwork = "MAX";
    options.mraidVersions = {"1.0", "2.0", "3.0"};
    eng::sdk::Services::GetHeaderBidding()->Initialize(options);
    eng::sdk::Services::GetAdMediation()->Initialize(OnMain([](MaxMediationAdsManager& w) { w.OnSdkInitialized(); }));
}

// For each format the callbacks are registered before its first load, so a quick result already
// finds its handlers. Interstitials are not loaded here; their first load comes from a
// LoadInterstitial call.
void MaxMediationAdsManager::OnSdkInitialized() {
    if (isInited) return;
    SetInterstitialCallbacks();
    SetRewardedCallbacks();
    LoadRewardedAd();
    SetAppOpenCallbacks();
    appOpenAdsRetryAttempt = 0;
    MaxAppOpenAdController::LoadAppOpenAd();
    // With the reference four hours back, a configured break of up to four hours counts as over at
    // the first resume.
    MaxAppOpenAdController::OnMaxSDKInited();
    SetBannerCallbacks();
    hasBanner = false;
    isLoadingBanner = false;
    isInited = true;
    eng::Log::Info("MAX SDK Initialized");
    isReady = true;
    // Raised last, so that listeners find the flags set and the callbacks registered.
    onInitializedSuccess.Invoke();
}

// Interstitial.

void MaxMediationAdsManager::SetInterstitialCallbacks() {
    eng::sdk::AdCallbacks c;
    c.onLoaded = [post = OnMain([](MaxMediationAdsManager& w) {
                      w.isInterstitialReady = true;
                      w.isLoadingInterstitial = false;
                      w.interstitialRetryAttempt = 0;
                      AnalyticsManager::LogAdsInterLoadSuccess();
                  })](const std::string&, const AdInfo&) { post(); };
    const eng::Handle<MaxMediationAdsManager> self = this;
    c.onLoadFailed = [self](const std::string&, const eng::sdk::AdError& error) {
        // Only the message is copied out of the error, since the reference cannot be relied on
        // once the callback returns.
        MainThreadDispatcher::Post([self, message = error.message] {
            if (MaxMediationAdsManager* w = self.Get()) w->OnInterstitialLoadFailed(message);
        });
    };
    c.onDisplayFailed = [post = OnMain([](MaxMediationAdsManager& w) { w.OnInterstitialDisplayFailed(); })](
                            const std::string&, const eng::sdk::AdError&, const AdInfo&) { post(); };
    c.onDisplayed = [post = OnMain([](MaxMediationAdsManager& w) {
                         // An interstitial has no reward callback, so being displayed counts as
                         // earning it; the finish action itself waits until the ad is hidden.
                         w.shouldReward = true;
                         w.isClosedAds = false;
                         AnalyticsManager::LogAdsInterShow();
                     })](const std::string&, const AdInfo&) { post(); };
    c.onHidden = [post = OnMain([](MaxMediationAdsManager& w) { w.OnInterstitialHidden(); })](const std::string&,
                                                                                             const AdInfo&) { post(); };
    c.onClicked = [post = OnMain([](MaxMediationAdsManager&) { AnalyticsManager::LogAdsInterClick(); })](
                      const std::string&, const AdInfo&) { post(); };
    c.onRevenuePaid = [](const std::string&, const AdInfo& info) { ReportRevenue(info, AdType::Interstitial); };
    eng::sdk::Services::GetAdMediation()->SetCallbacks(AdFormat::Interstitial, std::move(c));
}

bool MaxMediationAdsManager::IsInterstitialReady() {
    // Asks the SDK rather than reading isInterstitialReady, which serves only to keep
    // LoadInterstitial from asking for an ad twice.
    return eng::sdk::Services::GetAdMediation()->IsAdReady(FullScreenFormat::Interstitial, ids.InterstitialAdUnitId);
}

void MaxMediationAdsManager::LoadInterstitial() {
    // Retries, the reload after a show and the facade's requests can all meet here, and this check
    // lets one load through. Whoever uses up or loses an ad must therefore clear the ready flag
    // first, or no further load would start.
    if (isLoadingInterstitial || isInterstitialReady) return;
    isInterstitialReady = false;
    isLoadingInterstitial = true;
    eng::sdk::Services::GetAdMediation()->LoadAd(FullScreenFormat::Interstitial, ids.InterstitialAdUnitId);
}

bool MaxMediationAdsManager::ShowInterstitial(std::function<void()> finish, std::function<void()> skipped,
                                              std::function<void()> failed, const std::string& /*placementName*/) {
    // Readiness first, so that an interstitial that cannot show leaves the flags as they are.
    if (!IsInterstitialReady()) return false;
    shouldReward = false;
    isClosedAds = false;
    // Moves the reference ahead of the present: with an app-open break of 60 s, the earliest
    // app-open ad is 70 s from now.
    MaxAppOpenAdController::DelayShowAppOpen(10);
    // The actions are stored before the ad is handed to the SDK, so that its callbacks find this
    // request's actions and not those of the previous one.
    finishedCallback = std::move(finish);
    skippedCallback = std::move(skipped);
    failedCallback = std::move(failed);
    eng::sdk::Services::GetAdMediation()->ShowAd(FullScreenFormat::Interstitial, ids.InterstitialAdUnitId, CachePlacement());
    // The ad is spent once it is shown. Clearing the flag here is what lets OnInterstitialHidden
    // and OnInterstitialDisplayFailed load the next one.
    isInterstitialReady = false;
    return true;
}

void MaxMediationAdsManager::OnInterstitialLoadFailed(const std::string& message) {
    isInterstitialReady = false;
    isLoadingInterstitial = false;
    // Counted before the delay is worked out, so the first failure waits 16 s; a successful load
    // sets the count back to 0.
    ++interstitialRetryAttempt;
    AnalyticsManager::LogAdsInterLoadFail(message);
    // The retry goes through LoadInterstitial and its check, so it does nothing if another caller
    // has started or finished a load during the wait.
    Zembra::ZembraUtils::DoAction(
        this, [this] { LoadInterstitial(); }, static_cast<float>(InterstitialRetryDelay(interstitialRetryAttempt)), true);
}

void MaxMediationAdsManager::OnInterstitialDisplayFailed() {
    Zembra::GUI::PopupAdLoading::Dismiss();
    LoadInterstitial();
    // The flags and the app-open reference are settled before the fail action runs, because that
    // action is the caller's code and may look at them or ask for another ad.
    shouldReward = false;
    isClosedAds = true;
    MaxAppOpenAdController::DelayShowAppOpen(5);
    Run("MaxMediationAdsManager failedCallback", failedCallback);
}

void MaxMediationAdsManager::OnInterstitialHidden() {
    Zembra::GUI::PopupAdLoading::Dismiss();
    // Set before the finish action: if that action opened another ad, setting the flag afterwards
    // would mark the new ad as closed.
    isClosedAds = true;
    MaxAppOpenAdController::DelayShowAppOpen(5);
    Run("MaxMediationAdsManager finishedCallback", finishedCallback);
    LoadInterstitial();
}

// Rewarded.

void MaxMediationAdsManager::SetRewardedCallbacks() {
    eng::sdk::AdCallbacks c;
    // Rewarded ads keep no loading or ready flag here; readiness is asked of the SDK each time,
    // and the only state to reset is the retry count.
    c.onLoaded = [post = OnMain([](MaxMediationAdsManager& w) {
                      AnalyticsManager::LogAdsRewardLoad(CachePlacement());
                      w.rewardedRetryAttempt = 0;
                  })](const std::string&, const AdInfo&) { post(); };
    c.onLoadFailed = [post = OnMain([](MaxMediationAdsManager& w) { w.OnRewardedLoadFailed(); })](
                         const std::string&, const eng::sdk::AdError&) { post(); };
    c.onDisplayFailed = [post = OnMain([](MaxMediationAdsManager& w) { w.OnRewardedDisplayFailed(); })](
                            const std::string&, const eng::sdk::AdError&, const AdInfo&) { post(); };
    c.onDisplayed = [post = OnMain([](MaxMediationAdsManager& w) {
                         w.isClosedAds = false;
                         AnalyticsManager::LogAdsRewardShowSuccess(CachePlacement());
                     })](const std::string&, const AdInfo&) { post(); };
    const eng::Handle<MaxMediationAdsManager> self = this;
    c.onRewardReceived = [self](const std::string&, const eng::sdk::AdReward&, const AdInfo& info) {
        // The placement comes from the ad's own info here, whereas the load and show events use
        // the placement of the facade's latest request.
        MainThreadDispatcher::Post([self, placement = info.placement] {
            if (MaxMediationAdsManager* w = self.Get()) w->OnRewardReceived(placement);
        });
    };
    c.onHidden = [post = OnMain([](MaxMediationAdsManager& w) { w.OnRewardedHidden(); })](const std::string&,
                                                                                         const AdInfo&) { post(); };
    c.onClicked = [self](const std::string&, const AdInfo& info) {
        MainThreadDispatcher::Post([placement = info.placement] { AnalyticsManager::LogAdsRewardClick(placement); });
    };
    c.onRevenuePaid = [](const std::string&, const AdInfo& info) { ReportRevenue(info, AdType::Reward); };
    eng::sdk::Services::GetAdMediation()->SetCallbacks(AdFormat::Rewarded, std::move(c));
}

bool MaxMediationAdsManager::IsCanShowVideo() {
    return eng::sdk::Services::GetAdMediation()->IsAdReady(FullScreenFormat::Rewarded, ids.RewardedAdUnitId);
}

void MaxMediationAdsManager::LoadRewardedAd() {
    eng::sdk::Services::GetAdMediation()->LoadAd(FullScreenFormat::Rewarded, ids.RewardedAdUnitId);
}

bool MaxMediationAdsManager::ShowRewardedAd(std::function<void()> finish, std::function<void()> skipped,
                                            std::function<void()> failed, const std::string& /*placementName*/) {
    // Checked before anything is stored, so a refusal leaves the flags and the earlier actions
    // alone. The caller has to end its request itself, since none of the three actions will run
    // for it.
    if (!IsCanShowVideo()) return false;
    shouldReward = false;
    isClosedAds = false;
    // Moves the reference 30 s ahead, against 10 s for an interstitial; the later calls with 5
    // cannot shorten that.
    MaxAppOpenAdController::DelayShowAppOpen(30);
    finishedCallback = std::move(finish);
    skippedCallback = std::move(skipped);
    failedCallback = std::move(failed);
    eng::sdk::Services::GetAdMediation()->ShowAd(FullScreenFormat::Rewarded, ids.RewardedAdUnitId, CachePlacement());
    // True means that the ad was handed to the SDK; how it ended arrives later through the stored
    // actions.
    return true;
}

void MaxMediationAdsManager::OnRewardedLoadFailed() {
    ++rewardedRetryAttempt;
    // The last argument differs from the interstitial retry: this wait runs in game time, so it
    // stretches when the game's time is slowed.
    Zembra::ZembraUtils::DoAction(
        this, [this] { LoadRewardedAd(); }, static_cast<float>(RewardedRetryDelay(rewardedRetryAttempt)), false);
}

void MaxMediationAdsManager::OnRewardedDisplayFailed() {
    Zembra::GUI::PopupAdLoading::Dismiss();
    shouldReward = false;
    // As with interstitials, the state is settled and the next load requested before the caller's
    // fail action runs.
    isClosedAds = true;
    AnalyticsManager::LogAdsRewardShowFail(CachePlacement());
    LoadRewardedAd();
    MaxAppOpenAdController::DelayShowAppOpen(5);
    Run("MaxMediationAdsManager failedCallback", failedCallback);
}

void MaxMediationAdsManager::OnRewardReceived(const std::string& placement) {
    // Must be set before the ad's skip check runs, since this flag is the only thing that check
    // looks at.
    shouldReward = true;
    AnalyticsManager::LogAdsRewardComplete(placement);
    // The finish action runs when the reward arrives, whether or not the ad has been hidden yet.
    Run("MaxMediationAdsManager finishedCallback", finishedCallback);
    MaxAppOpenAdController::DelayShowAppOpen(5);
}

void MaxMediationAdsManager::OnRewardedHidden() {
    isClosedAds = true;
    Zembra::GUI::PopupAdLoading::Dismiss();
    const eng::Handle<MaxMediationAdsManager> self = this;
    // The SDK may report the reward just after the close, so the skip decision is put off. This
    // handler already runs inside a drain, so the routine starts in the next frame and its 0.1 s
    // wait begins there.
    MainThreadDispatcher::PostRoutine([self] { return SkipCheck(self); });
    LoadRewardedAd();
    MaxAppOpenAdController::DelayShowAppOpen(5);
}

// App-open.

void MaxMediationAdsManager::SetAppOpenCallbacks() {
    eng::sdk::AdCallbacks c;
    c.onLoaded = [post = OnMain([](MaxMediationAdsManager& w) { w.appOpenAdsRetryAttempt = 0; })](
                     const std::string&, const AdInfo&) { post(); };
    c.onLoadFailed = [post = OnMain([](MaxMediationAdsManager& w) {
                          ++w.appOpenAdsRetryAttempt;
                          // The wrapper only hosts the timer; the load itself is static and needs
                          // nothing from it. App-open retries use the rewarded back-off: 2 s, 4 s,
                          // 8 s and so on up to 64 s.
                          Zembra::ZembraUtils::DoAction(
                              &w, [] { MaxAppOpenAdController::LoadAppOpenAd(); },
                              static_cast<float>(RewardedRetryDelay(w.appOpenAdsRetryAttempt)), false);
                      })](const std::string&, const eng::sdk::AdError&) { post(); };
    auto dismiss = OnMain([](MaxMediationAdsManager&) { Zembra::GUI::PopupAdLoading::Dismiss(); });
    c.onDisplayed = [dismiss](const std::string&, const AdInfo&) { dismiss(); };
    // A failed display only closes the loading popup. A later ShowAdIfReady requests a new ad if
    // it finds none ready.
    c.onDisplayFailed = [dismiss](const std::string&, const eng::sdk::AdError&, const AdInfo&) { dismiss(); };
    c.onHidden = [post = OnMain([](MaxMediationAdsManager&) {
                      // Loading again also renews the four-hour availability time.
                      MaxAppOpenAdController::LoadAppOpenAd();
                      Zembra::GUI::PopupAdLoading::Dismiss();
                  })](const std::string&, const AdInfo&) { post(); };
    c.onRevenuePaid = [](const std::string&, const AdInfo& info) { ReportRevenue(info, AdType::AppOpen); };
    eng::sdk::Services::GetAdMediation()->SetCallbacks(AdFormat::AppOpen, std::move(c));
}

void MaxMediationAdsManager::OnApplicationPause(bool paused) { MaxAppOpenAdController::OnPauseChanged(paused); }

// Banner.

void MaxMediationAdsManager::SetBannerCallbacks() {
    eng::sdk::AdCallbacks c;
    c.onLoaded = [post = OnMain([](MaxMediationAdsManager& w) {
                      w.hasBanner = true;
                      w.isLoadingBanner = false;
                      w.bannerRetryAttempt = 0;
                      auto sdk = eng::sdk::Services::GetAdMediation();
                      // The banner may have been hidden while it was loading, so the state wanted
                      // now decides, not the one at the time of the request.
                      if (w.bannerIsShow) sdk->ShowBanner(w.ids.BannerAdUnitId);
                      else sdk->HideBanner(w.ids.BannerAdUnitId);
                  })](const std::string&, const AdInfo&) { post(); };
    c.onLoadFailed = [post = OnMain([](MaxMediationAdsManager& w) { w.OnBannerLoadFailed(); })](
                         const std::string&, const eng::sdk::AdError&) { post(); };
    c.onClicked = [post = OnMain([](MaxMediationAdsManager&) {
                       MaxAppOpenAdController::DelayShowAppOpen(5);
                       // A banner click usually takes the player out of the app, and the return
                       // from it should not be met with an app-open ad.
                       MaxAppOpenAdController::PreventAOANextTime();
                   })](const std::string&, const AdInfo&) { post(); };
    c.onRevenuePaid = [](const std::string&, const AdInfo& info) { ReportRevenue(info, AdType::Banner); };
    eng::sdk::Services::GetAdMediation()->SetCallbacks(AdFormat::Banner, std::move(c));
}

void MaxMediationAdsManager::ShowBanner() {
    if (hasBanner) {
        bannerIsShow = true;
        // A banner that was loaded and then hidden is shown again without a new bid or load.
        eng::sdk::Services::GetAdMediation()->ShowBanner(ids.BannerAdUnitId);
    } else if (!isLoadingBanner) {
        LoadBanner();
    }
}

void MaxMediationAdsManager::LoadingBanner() {
    if (!hasBanner && !isLoadingBanner) LoadBanner();
}

void MaxMediationAdsManager::LoadBanner() {
    if (hasBanner) return;
    isLoadingBanner = true;
    // Starting a load counts as wanting the banner on screen, also when it came through
    // LoadingBanner; a HideBanner call before the load ends reverses that.
    bannerIsShow = true;
    auto bidding = eng::sdk::Services::GetHeaderBidding();
    const bool tablet = eng::sdk::Services::GetAdMediation()->IsTablet();
    const eng::sdk::BidRequestId request =
        bidding->CreateBannerRequest(tablet ? 728 : 320, tablet ? 90 : 50, ids.BannerSlotId);
    const eng::Handle<MaxMediationAdsManager> self = this;
    // Both outcomes of the bid end here and differ only in the parameter they attach, so a failed
    // bid still leads to a mediation banner. The key and value are taken as copies because the
    // work happens later, on the main thread.
    auto finish = [self, request](std::string key, std::string value) {
        MainThreadDispatcher::Post([self, request, key, value] {
            // Released before the checks below, so the request is given back even when the wrapper
            // has gone or the load is no longer wanted.
            eng::sdk::Services::GetHeaderBidding()->Release(request);
            MaxMediationAdsManager* w = self.Get();
            // A cleared loading flag means this load has already ended, and a late bid must not
            // create another banner.
            if (!w || !w->isLoadingBanner) return;
            eng::sdk::Services::GetAdMediation()->SetBannerExtraParameter(w->ids.BannerAdUnitId, key, value);
            w->CreateMediationBanner();
        });
    };
    bidding->LoadAd(
        request, [finish](const std::string& response) { finish("amazon_ad_response", response); },
        [finish](const eng::sdk::BidError& error) { finish("amazon_ad_error", error.message); });
}

void MaxMediationAdsManager::CreateMediationBanner() {
    auto sdk = eng::sdk::Services::GetAdMediation();
    // One mediation banner at a time: a retry replaces the one whose load failed.
    if (bannerCreated_) sdk->DestroyBanner(ids.BannerAdUnitId);
    sdk->CreateBanner(ids.BannerAdUnitId, eng::sdk::BannerPosition::BottomCenter);
    // The components are fractions of 255: 0.1254902 is 32 and 0.2627451 is 67, which makes an
    // opaque dark blue of (0, 32, 67).
    sdk->SetBannerBackgroundColor(ids.BannerAdUnitId, eng::Color{0, 0.1254902f, 0.2627451f, 1});
    bannerCreated_ = true;
}

void MaxMediationAdsManager::OnBannerLoadFailed() {
    isLoadingBanner = false;
    // A failure while a loaded banner exists keeps that banner, and a hidden banner is not retried
    // until it is asked for again.
    if (!bannerIsShow || hasBanner) return;
    ++bannerRetryAttempt;
    Zembra::ZembraUtils::DoAction(
        this,
        [this] {
            // All three conditions are checked again because the banner may have been hidden,
            // loaded or requested anew during the wait.
            if (bannerIsShow && !hasBanner && !isLoadingBanner) LoadBanner();
        },
        static_cast<float>(RewardedRetryDelay(bannerRetryAttempt)), false);
}

void MaxMediationAdsManager::HideBanner() {
    // Only the wish and the visibility change; hasBanner stays set, so ShowBanner can bring the
    // same banner back.
    bannerIsShow = false;
    eng::sdk::Services::GetAdMediation()->HideBanner(ids.BannerAdUnitId);
}

void MaxMediationAdsManager::DestroyBanner() {
    // Cleared even when no banner has loaded yet, so that one still on its way is hidden by the
    // loaded callback.
    bannerIsShow = false;
    if (!hasBanner) return;
    hasBanner = false;
    bannerCreated_ = false;
    eng::sdk::Services::GetAdMediation()->DestroyBanner(ids.BannerAdUnitId);
}

// Also true while a wanted banner is still loading, so it tells what was asked for rather than
// what is visible.
bool MaxMediationAdsManager::IsBannerIsShowing() { return (isLoadingBanner || hasBanner) && bannerIsShow; }

void MaxMediationAdsManager::LoadAndShowCmpFlow() {
    eng::sdk::Services::GetAdMediation()->ShowConsentDialogForExistingUser(
        [](const std::optional<eng::sdk::AdError>& error) {
            if (error) eng::Log::Error("The CMP alert failed: " + error->message);
            else eng::Log::Info("The CMP alert was shown successfully");
        });
}
