#include "ads_analytics/ads/max_app_open_ad_controller.hpp"

#include "engine/core/log.hpp"
#include "ui_framework/helpers/time_utils.hpp"

eng::DateTime MaxAppOpenAdController::_expireTime = TimeUtils::Now();
eng::DateTime MaxAppOpenAdController::_lastShowAppOpen = TimeUtils::Now().AddHours(-4);
bool MaxAppOpenAdController::preventAOANextTime = false;

void MaxAppOpenAdController::DelayShowAppOpen(float sec) {
    const eng::DateTime t = TimeUtils::Now().AddSeconds(sec);
    if (_lastShowAppOpen < t) _lastShowAppOpen = t;
}

void MaxAppOpenAdController::PreventAOANextTime() { preventAOANextTime = true; }

void MaxAppOpenAdController::OnMaxSDKInited() { _lastShowAppOpen = TimeUtils::Now().AddHours(-4); }

void MaxAppOpenAdController::LoadAppOpenAd() { NOT_YET_BUILT("MaxAppOpenAdController::LoadAppOpenAd"); }

bool MaxAppOpenAdController::IsAdAvailable() { return TimeUtils::Now() < _expireTime; }

void MaxAppOpenAdController::CheckShowAd() { NOT_YET_BUILT("MaxAppOpenAdController::CheckShowAd"); }

void MaxAppOpenAdController::ShowAdIfReady() { NOT_YET_BUILT("MaxAppOpenAdController::ShowAdIfReady"); }

void MaxAppOpenAdController::OnPauseChanged(bool) { NOT_YET_BUILT("MaxAppOpenAdController::OnPauseChanged"); }

void MaxAppOpenAdController::ResetForTests() {
    _expireTime = TimeUtils::Now();
    _lastShowAppOpen = TimeUtils::Now().AddHours(-4);
    preventAOANextTime = false;
}
