/*
 * Decides, when the app returns to the foreground, whether an app-open ad may show. A resume
 * passes through OnPauseChanged, CheckShowAd and ShowAdIfReady, and each step can end it. The
 * state is static and shared with the mediation wrapper, which moves the pause reference and sets
 * the prevent flag.
 */
#include "ads_analytics/ads/max_app_open_ad_controller.hpp"

#include "ads_analytics/ads/max_mediation_ads_manager.hpp"
#include "engine/sdk/services.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/time_utils.hpp"
#include "ui_framework/popups/common/popup_ad_loading.hpp"

eng::DateTime MaxAppOpenAdController::_expireTime = TimeUtils::Now();
eng::DateTime MaxAppOpenAdController::_lastShowAppOpen = TimeUtils::Now().AddHours(-4);
bool MaxAppOpenAdController::preventAOANextTime = false;

void MaxAppOpenAdController::DelayShowAppOpen(float sec) {
    const eng::DateTime t = TimeUtils::Now().AddSeconds(sec);
    // With the reference at 12:00:30, a call at 12:00:10 with 5 gives 12:00:15, which is earlier,
    // so 12:00:30 stays.
    if (_lastShowAppOpen < t) _lastShowAppOpen = t;
}

void MaxAppOpenAdController::PreventAOANextTime() { preventAOANextTime = true; }

void MaxAppOpenAdController::OnMaxSDKInited() { _lastShowAppOpen = TimeUtils::Now().AddHours(-4); }

namespace {

std::string AppOpenUnit() {
    const MaxMediationAdsManager* wrapper = MaxMediationAdsManager::instance.Get();
    return wrapper ? wrapper->ids.AppOpenAdUnitId : std::string();
}

}  // namespace

void MaxAppOpenAdController::LoadAppOpenAd() {
    eng::sdk::Services::GetAdMediation()->LoadAd(eng::sdk::FullScreenFormat::AppOpen, AppOpenUnit());
    // The four hours count from the request, not from the ad's arrival, so ShowAdIfReady still has
    // to ask the SDK.
    _expireTime = TimeUtils::Now().AddHours(4);
}

bool MaxAppOpenAdController::IsAdAvailable() { return TimeUtils::Now() < _expireTime; }

void MaxAppOpenAdController::CheckShowAd() {
    if (!IsAdAvailable()) return;
    const GameClient* client = GameClient::Instance.Get();
    if (!client || !client->UInfo) return;
    if (UserInfoUtils::GetCurrentPassedLevel(client->UInfo.get()) < ConfigManager::GetLevelShowAppOpenAds()) return;
    if (UserInfoUtils::IsNoAdsToDay(client->UInfo.get())) return;
    ShowAdIfReady();
}

void MaxAppOpenAdController::ShowAdIfReady() {
    auto sdk = eng::sdk::Services::GetAdMediation();
    const std::string unit = AppOpenUnit();
    // The pause reference stays as it was here, so the next resume can try again without waiting
    // out another break.
    if (!sdk->IsAdReady(eng::sdk::FullScreenFormat::AppOpen, unit)) return LoadAppOpenAd();
    Zembra::GUI::PopupAdLoading::Create();
    sdk->ShowAd(eng::sdk::FullScreenFormat::AppOpen, unit, "AppOpen");
    _lastShowAppOpen = TimeUtils::Now();
}

void MaxAppOpenAdController::OnPauseChanged(bool isPause) {
    if (isPause) return;
    if (preventAOANextTime) {
        // The flag covers one resume only and is used up even if another check would have stopped
        // the ad.
        preventAOANextTime = false;
        return;
    }
    const MaxMediationAdsManager* wrapper = MaxMediationAdsManager::instance.Get();
    // While an interstitial or rewarded ad is open, a resume belongs to that ad and must not bring
    // up a second one.
    if (!wrapper || !wrapper->isClosedAds) return;
    if (_lastShowAppOpen.AddSeconds(ConfigManager::GetAppOpenAdsBreakTime()) <= TimeUtils::Now()) CheckShowAd();
}

void MaxAppOpenAdController::ResetForTests() {
    _expireTime = TimeUtils::Now();
    _lastShowAppOpen = TimeUtils::Now().AddHours(-4);
    preventAOANextTime = false;
}
