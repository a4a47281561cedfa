/*
 * Returns the subsystem's static state to its starting point so that one test's flags and
 * instances don't leak into the next. Five classes clear themselves through their own
 * ResetForTests; the other three keep only an instance handle, which is set to null here.
 */
#include "ads_analytics/ads_analytics_state.hpp"

#include "ads_analytics/ads/main_thread_dispatcher.hpp"
#include "ads_analytics/ads/max_app_open_ad_controller.hpp"
#include "ads_analytics/ads/max_mediation_ads_manager.hpp"
#include "ads_analytics/ads/zembra_ads_manager.hpp"
#include "ads_analytics/analytics/analytics_manager.hpp"
#include "ads_analytics/analytics/apps_flyer_manager.hpp"
#include "ads_analytics/analytics/vesmar_sdk_zembra_init.hpp"
#include "ads_analytics/consent/google_ump.hpp"

void ResetAdsAnalyticsState() {
    GoogleUMP::ResetForTests();
    VesmarSDKZembraInit::ResetForTests();
    AnalyticsManager::ResetForTests();
    AppsFlyerManager::Instance = nullptr;
    MainThreadDispatcher::ResetForTests();
    MaxAppOpenAdController::ResetForTests();
    MaxMediationAdsManager::instance = nullptr;
    ZembraAdsManager::instance = nullptr;
}
