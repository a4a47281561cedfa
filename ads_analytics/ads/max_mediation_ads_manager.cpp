#include "ads_analytics/ads/max_mediation_ads_manager.hpp"

#include "engine/core/log.hpp"

eng::Handle<MaxMediationAdsManager> MaxMediationAdsManager::instance;

void MaxMediationAdsManager::Awake() {
    instance = this;
    isInited = false;
}

void MaxMediationAdsManager::InitMaxMediation() { NOT_YET_BUILT("MaxMediationAdsManager::InitMaxMediation"); }

bool MaxMediationAdsManager::IsInterstitialReady() {
    NOT_YET_BUILT("MaxMediationAdsManager::IsInterstitialReady");
    return false;
}

void MaxMediationAdsManager::LoadInterstitial() { NOT_YET_BUILT("MaxMediationAdsManager::LoadInterstitial"); }

bool MaxMediationAdsManager::ShowInterstitial(std::function<void()>, std::function<void()>, std::function<void()>,
                                              const std::string&) {
    NOT_YET_BUILT("MaxMediationAdsManager::ShowInterstitial");
    return false;
}

bool MaxMediationAdsManager::ShowRewardedAd(std::function<void()>, std::function<void()>, std::function<void()>,
                                            const std::string&) {
    NOT_YET_BUILT("MaxMediationAdsManager::ShowRewardedAd");
    return false;
}

bool MaxMediationAdsManager::IsCanShowVideo() {
    NOT_YET_BUILT("MaxMediationAdsManager::IsCanShowVideo");
    return false;
}

void MaxMediationAdsManager::LoadRewardedAd() { NOT_YET_BUILT("MaxMediationAdsManager::LoadRewardedAd"); }
void MaxMediationAdsManager::ShowBanner() { NOT_YET_BUILT("MaxMediationAdsManager::ShowBanner"); }
void MaxMediationAdsManager::HideBanner() { NOT_YET_BUILT("MaxMediationAdsManager::HideBanner"); }
void MaxMediationAdsManager::DestroyBanner() { NOT_YET_BUILT("MaxMediationAdsManager::DestroyBanner"); }

bool MaxMediationAdsManager::IsBannerIsShowing() {
    NOT_YET_BUILT("MaxMediationAdsManager::IsBannerIsShowing");
    return false;
}

void MaxMediationAdsManager::LoadingBanner() { NOT_YET_BUILT("MaxMediationAdsManager::LoadingBanner"); }
