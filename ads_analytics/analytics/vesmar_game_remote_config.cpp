/*
 * Connects ConfigManager to the remote record through a stored lambda that passes four fields by
 * position, so their order must match RemoteAdValues.
 */
#include "ads_analytics/analytics/vesmar_game_remote_config.hpp"

#include "player/config/config_manager.hpp"

void VesmarGameRemoteConfig::InstallConfigHook() {
    ConfigManager::remoteConfig = [] {
        const auto record = Instance<VesmarGameRemoteConfig>();
        return ConfigManager::RemoteAdValues{record->InterAdsBreakTime, record->RewardAdsBreakTime,
                                             record->LevelShowInterAds, record->LevelShowAppOpenAds};
    };
}
