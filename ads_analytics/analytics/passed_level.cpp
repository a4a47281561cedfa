/*
 * Reads the level from the session's user record at each call and keeps no copy of it.
 */
#include "ads_analytics/analytics/passed_level.hpp"

#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"

int32_t AnalyticsPassedLevel() {
    const GameClient* client = GameClient::Instance.Get();
    if (!client || !client->UInfo) return 0;
    return UserInfoUtils::GetCurrentPassedLevel(client->UInfo.get());
}
