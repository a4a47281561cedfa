#pragma once
// The ads facade and the analytics routing reach the game's lower layers through hooks; this
// installs them all (the app does it once at start-up, before the scene).

namespace ads_analytics {

/// Points GameAds at ZembraAdsManager::instance and the level flow's PlayAnalytics events at
/// AnalyticsManager and the publisher bridge.
void InstallGameHooks();

}  // namespace ads_analytics
