/*
 * Takes the game's ad requests, lets one run at a time and turns its outcome into the caller's
 * actions. Consent comes first, then the mediation wrapper is created, and its success event
 * starts analytics. A show request stores its actions in BeginRequest, mutes the sound, opens the
 * loading popup and after a short delay asks the wrapper for the ad. It ends once, through
 * EndRequest with a result code or through EndNotShown when no ad came up; the request number and
 * the open flag turn away anything later.
 */
#include "ads_analytics/ads/zembra_ads_manager.hpp"

#include <utility>

#include "ads_analytics/ads/main_thread_dispatcher.hpp"
#include "ads_analytics/ads/max_mediation_ads_manager.hpp"
#include "ads_analytics/analytics/analytics_manager.hpp"
#include "ads_analytics/consent/google_ump.hpp"
#include "engine/core/call_logged.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "ui_framework/helpers/banner_placeholder.hpp"
#include "ui_framework/helpers/time_utils.hpp"
#include "ui_framework/helpers/zembra_utils.hpp"
#include "ui_framework/popups/common/popup_ad_loading.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/sound/sound_manager.hpp"

eng::Handle<ZembraAdsManager> ZembraAdsManager::instance;

namespace {

constexpr float kShowDelaySeconds = 0.3f;

void MuteAudio() {
    if (auto* sound = Zembra::GUI::SoundManager::instance.Get()) sound->MuteAudio();
}

void UnmuteAudio() {
    if (auto* sound = Zembra::GUI::SoundManager::instance.Get()) sound->UnmuteAudio();
}

void Run(const char* what, const std::function<void()>& fn) {
    if (fn) eng::CallLogged(what, fn);
}

double SecondsSince(const eng::DateTime& from) { return (TimeUtils::Now() - from).TotalSeconds(); }

void SetPlaceholderVisible(bool visible) {
    if (auto* placeholder = ZembraBannerPlaceholder::instance.Get()) placeholder->GetNode()->SetActive(visible);
}

}  // namespace

// Twenty minutes back, so a configured interstitial break of up to that length does not hold up
// the first interstitial.
ZembraAdsManager::ZembraAdsManager() : LastTimeShowVideoAd(TimeUtils::Now().AddMinutes(-20)) {}

void ZembraAdsManager::Awake() {
    instance = this;
    DaKhoiTao = false;
}

void ZembraAdsManager::Start() { CheckConsent(); }

MaxMediationAdsManager* ZembraAdsManager::Wrapper() const { return wrapper_.Get(); }

// Start-up.

void ZembraAdsManager::CheckConsent() {
    const eng::Handle<ZembraAdsManager> self = this;
    GoogleUMP::StartRequest([](bool) {},
                            [self] {
                                // The consent callback does its work on the main thread, because
                                // creating the wrapper changes the scene. The check there keeps a
                                // second completion from building another wrapper.
                                MainThreadDispatcher::Post([self] {
                                    ZembraAdsManager* ads = self.Get();
                                    if (ads && !ads->DaKhoiTao && !ads->wrapper_.Live()) ads->EnableMaxMediationAds();
                                });
                            });
}

void ZembraAdsManager::EnableMaxMediationAds() {
    if (MaxMediationAdsManager* wrapper = wrapper_.Get()) {
        // The success event has already been raised for this wrapper, so its handler is called
        // directly.
        if (wrapper->isInited) Max_onInitializedSuccess();
        return;
    }
    eng::Node* node = eng::Node::Create("MaxMediationManager", GetNode());
    MaxMediationAdsManager* wrapper = node->AddComponent<MaxMediationAdsManager>();
    wrapper_ = wrapper;
    const eng::Handle<ZembraAdsManager> self = this;
    // The listener has to be added before InitMaxMediation, or an early success could pass
    // unheard.
    wrapper->onInitializedSuccess.Add([self] {
        if (ZembraAdsManager* ads = self.Get()) ads->Max_onInitializedSuccess();
    });
    wrapper->InitMaxMediation();
}

void ZembraAdsManager::Max_onInitializedSuccess() {
    DaKhoiTao = true;
    AnalyticsManager::InitializeFirebase();
    AnalyticsManager::InitializeAppsFlyer();
}

void ZembraAdsManager::OnUserSetConsent(int32_t choice) { DaKhoiTao = choice != 0; }

void ZembraAdsManager::StartWrapperIfNeeded() {
    // Gives a wrapper that has not finished initialising another start when a show is requested.
    if (MaxMediationAdsManager* wrapper = wrapper_.Get(); wrapper && !wrapper->isInited) wrapper->InitMaxMediation();
}

// Requests.

uint64_t ZembraAdsManager::BeginRequest(std::function<void()> finish, std::function<void()> skipped,
                                        std::function<void()> failed, std::function<void()> cheat,
                                        std::function<void(bool)> onEnd) {
    finishedCallback = std::move(finish);
    skippedCallback = std::move(skipped);
    failedCallback = std::move(failed);
    cheatCallback = std::move(cheat);
    endShowAdRequest = std::move(onEnd);
    requestOpen_ = true;
    // The new number makes results that still carry an older one fail the check in EndRequest and
    // EndNotShown.
    return ++requestId_;
}

void ZembraAdsManager::Report(bool ok) {
    if (endShowAdRequest) eng::CallLogged("ZembraAdsManager endShowAdRequest", [&] { endShowAdRequest(ok); });
}

void ZembraAdsManager::EndRequest(uint64_t id, int32_t result, int32_t adsType, bool ignoreFail) {
    // The first result wins. When a reward has ended the request with 0, a later skip or fail
    // result for the same number finds it closed and does nothing.
    if (id != requestId_ || !requestOpen_) return;
    requestOpen_ = false;
    Zembra::GUI::PopupAdLoading::Dismiss();
    HandleShowVideoResult(result, adsType, false, cachePlacement, ignoreFail);
}

// Ends a request whose ad never started: the finish, skip, fail and cheat actions do not run, and
// only the end callback hears false.
void ZembraAdsManager::EndNotShown(uint64_t id, bool toast) {
    if (id != requestId_ || !requestOpen_) return;
    requestOpen_ = false;
    requestingVideo = 0;
    UnmuteAudio();
    Zembra::GUI::PopupAdLoading::Dismiss();
    if (toast) Zembra::GUI::PopupMessage::Create(Zembra::GUI::MessagePopupType::ERROR, Localization::Get("watch_ads_fail"));
    Report(false);
}

void ZembraAdsManager::ShowInterAds(std::function<void()> finishEvent, const std::string& placement,
                                    std::function<void(bool)> onEndShowAdRequest) {
    // With a break of 60 s and the last counted ad 45 s ago, the request is refused. The refusal
    // goes to this caller's own callback, because the stored one may belong to the open request.
    if (requestOpen_ || SecondsSince(LastTimeShowVideoAd) < ConfigManager::GetInterAdsBreakTime()) {
        if (onEndShowAdRequest) eng::CallLogged("ZembraAdsManager endShowAdRequest", [&] { onEndShowAdRequest(false); });
        return;
    }
    cachePlacement = placement;
    startTime = TimeUtils::Now();
    requestingVideo = 2;
    StartWrapperIfNeeded();
    MaxMediationAdsManager* wrapper = wrapper_.Get();
    if (!wrapper || !wrapper->IsInterstitialReady()) {
        // No ad is available now, so one is requested for a later try; the time of the last ad
        // stays unchanged.
        if (wrapper) wrapper->LoadInterstitial();
        requestingVideo = 0;
        if (onEndShowAdRequest) eng::CallLogged("ZembraAdsManager endShowAdRequest", [&] { onEndShowAdRequest(false); });
        return;
    }
    // The skip, fail and cheat actions are empty for a plain interstitial, so those outcomes reach
    // the caller only as false through the end callback.
    const uint64_t id = BeginRequest(std::move(finishEvent), nullptr, nullptr, nullptr, std::move(onEndShowAdRequest));
    MuteAudio();
    Zembra::GUI::PopupAdLoading::Create();
    // If the delayed step cannot be scheduled, nothing else would restore the sound and close the
    // popup, so the request is ended here.
    if (!Zembra::ZembraUtils::DoAction(this, [this, id] { ShowInterStep(id); }, kShowDelaySeconds, true))
        EndNotShown(id, false);
}

void ZembraAdsManager::ShowInterStep(uint64_t id) {
    MaxMediationAdsManager* wrapper = wrapper_.Get();
    // The wrapper keeps the actions built below and may call them after this object has gone, so
    // they hold a handle instead of this.
    const eng::Handle<ZembraAdsManager> self = this;
    auto end = [self, id](int32_t result) {
        if (ZembraAdsManager* ads = self.Get()) ads->EndRequest(id, result, 1, true);
    };
    auto finish = [self, end] {
        ZembraAdsManager* ads = self.Get();
        if (!ads) return;
        // The time runs from the request and so includes the 0.3 s delay. With a threshold of 5 s,
        // an ad closed after 3 s gives 2, the cheat result, and one closed after exactly 5 s gives
        // 0.
        end(SecondsSince(ads->startTime) < ConfigManager::GetThoiGianBatCheatVideoQuangCaoInters() ? 2 : 0);
    };
    const bool shown = wrapper && wrapper->ShowInterstitial(finish, [end] { end(1); }, [end] { end(-1); }, cachePlacement);
    // Readiness was checked before the delay and can have changed since, so the show may still be
    // refused here.
    if (!shown) EndNotShown(id, false);
}

void ZembraAdsManager::ShowVideoAds(std::function<void()> finishEvent, std::function<void()> skippedEvent,
                                    std::function<void()> failedEvent, std::function<void()> cheatEvent,
                                    const std::string& placement, std::function<void(bool)> onEndShowAdRequest) {
    if (requestOpen_) {  // one request at a time: the open one keeps its callbacks and ends on its own
        if (onEndShowAdRequest) eng::CallLogged("ZembraAdsManager endShowAdRequest", [&] { onEndShowAdRequest(false); });
        return;
    }
    cachePlacement = placement;
    StartWrapperIfNeeded();
    requestingVideo = 1;
    startTime = TimeUtils::Now();
    MaxMediationAdsManager* wrapper = wrapper_.Get();
    // A rewarded ad is preferred and an interstitial stands in for it. The choice is fixed here
    // and handed to the delayed step, which does not switch to the other format if this one is no
    // longer ready.
    const bool rewarded = wrapper && wrapper->IsCanShowVideo();
    if (!rewarded && !(wrapper && wrapper->IsInterstitialReady())) {
        // Only an interstitial is requested, since the wrapper reloads rewarded ads by itself
        // after each close or failure.
        if (wrapper) wrapper->LoadInterstitial();
        requestingVideo = 0;
        if (onEndShowAdRequest) eng::CallLogged("ZembraAdsManager endShowAdRequest", [&] { onEndShowAdRequest(false); });
        return;
    }
    const uint64_t id = BeginRequest(std::move(finishEvent), std::move(skippedEvent), std::move(failedEvent),
                                     std::move(cheatEvent), std::move(onEndShowAdRequest));
    MuteAudio();
    Zembra::GUI::PopupAdLoading::Create();
    if (!Zembra::ZembraUtils::DoAction(this, [this, id, rewarded] { ShowVideoStep(id, rewarded); }, kShowDelaySeconds,
                                       true))
        EndNotShown(id, true);
}

void ZembraAdsManager::ShowVideoStep(uint64_t id, bool rewarded) {
    MaxMediationAdsManager* wrapper = wrapper_.Get();
    const eng::Handle<ZembraAdsManager> self = this;
    auto end = [self, id](int32_t result) {
        // The type is 0 even when an interstitial stands in, so the outcome is treated as that of
        // a rewarded request, with the failure message allowed.
        if (ZembraAdsManager* ads = self.Get()) ads->EndRequest(id, result, 0, false);
    };
    auto finish = [self, end, rewarded] {
        ZembraAdsManager* ads = self.Get();
        if (!ads) return;
        const double threshold = rewarded ? ConfigManager::GetThoiGianBatCheatVideoQuangCao()
                                          : ConfigManager::GetThoiGianBatCheatVideoQuangCaoInters();
        end(SecondsSince(ads->startTime) < threshold ? 2 : 0);
    };
    auto skip = [end] { end(1); };
    auto fail = [end] { end(-1); };
    bool shown = false;
    if (wrapper) {
        shown = rewarded ? wrapper->ShowRewardedAd(finish, skip, fail, cachePlacement)
                         : wrapper->ShowInterstitial(finish, skip, fail, cachePlacement);
    }
    if (!shown) EndNotShown(id, true);
}

// The source is passed as a reference to cachePlacement, which a new request overwrites, so it has
// to be read before any of the caller's actions run.
void ZembraAdsManager::HandleShowVideoResult(int32_t result, int32_t adsType, bool /*isDebug*/,
                                             const std::string& source, bool ignoreFail) {
    requestOpen_ = false;
    requestingVideo = 0;
    UnmuteAudio();
    const auto toast = [&] {
        if (!ignoreFail)
            Zembra::GUI::PopupMessage::Create(Zembra::GUI::MessagePopupType::ERROR, Localization::Get("watch_ads_fail"));
    };
    switch (result) {
        case 0:
            if (adsType == 1) {
                LastTimeShowVideoAd = TimeUtils::Now();
            } else if (adsType == 0 && (source == "ContinueX5Reward" || source == "PlayOnAd")) {
                // Shifts the reference so that the interstitial check waits out the rewarded
                // break. With breaks of 90 s and 60 s it becomes now + 30 s, and the next
                // interstitial is allowed after 30 + 60 = 90 s.
                LastTimeShowVideoAd = TimeUtils::Now().AddSeconds(ConfigManager::GetRewardAdsBreakTime() -
                                                                  ConfigManager::GetInterAdsBreakTime());
            }
            Run("ZembraAdsManager finishedCallback", finishedCallback);
            Report(true);
            return;
        case 1:
            // A skip is the player's own choice and shows no failure message.
            Run("ZembraAdsManager skippedCallback", skippedCallback);
            break;
        case 2:
            toast();
            Run("ZembraAdsManager cheatCallback", cheatCallback);
            break;
        case -1:
            toast();
            Run("ZembraAdsManager failedCallback", failedCallback);
            break;
        default:
            break;
    }
    // Every outcome but 0 ends here, including a code that matches no case, so the end callback
    // still hears of it.
    Report(false);
}

// Readiness.

bool ZembraAdsManager::IsInterAdReady() {
    MaxMediationAdsManager* wrapper = wrapper_.Get();
    return wrapper && wrapper->isInited && wrapper->IsInterstitialReady();
}

void ZembraAdsManager::LoadInterAd() {
    if (MaxMediationAdsManager* wrapper = wrapper_.Get(); wrapper && wrapper->isInited) wrapper->LoadInterstitial();
}

bool ZembraAdsManager::IsCanShowVideo(const std::string& /*placement*/) {
    MaxMediationAdsManager* wrapper = wrapper_.Get();
    if (!wrapper) return false;
    if (wrapper->IsCanShowVideo() || wrapper->IsInterstitialReady()) return true;
    // Asking has a side effect: when neither format is ready, an interstitial load is started for
    // the next time.
    wrapper->LoadInterstitial();
    return false;
}

// Banner.

void ZembraAdsManager::ShowBanner() {
    MaxMediationAdsManager* wrapper = wrapper_.Get();
    const bool asked = wrapper && wrapper->isInited;
    if (asked) wrapper->ShowBanner();
    // The placeholder is shown only if a banner was really asked for, so no empty bar appears
    // before the wrapper is initialised.
    if (instance.Live()) SetPlaceholderVisible(asked);
}

void ZembraAdsManager::HideBanner() {
    // Hidden whatever the wrapper's state, since the placeholder does not depend on a banner
    // having loaded.
    SetPlaceholderVisible(false);
    if (MaxMediationAdsManager* wrapper = wrapper_.Get(); wrapper && wrapper->isInited) wrapper->HideBanner();
}

void ZembraAdsManager::DestroyBanner() {
    SetPlaceholderVisible(false);
    if (MaxMediationAdsManager* wrapper = wrapper_.Get(); wrapper && wrapper->isInited) wrapper->DestroyBanner();
}

bool ZembraAdsManager::IsBannerIsShowing() {
    MaxMediationAdsManager* wrapper = wrapper_.Get();
    return wrapper && wrapper->isInited && wrapper->IsBannerIsShowing();
}
