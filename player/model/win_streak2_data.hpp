#pragma once
// WinStreak2Data: the win streak with its milestones, as the game server sends it. The streak
// operations live on UserInfo (IncreaseWinStreak, ResetWinStreak, DownWinstreak).

#include <cstdint>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/json/json.hpp"
#include "player/model/card_reward.hpp"

struct WinStreak2Data {
    int64_t GID = 0;
    /// Campaign level at which the current streak began.
    int32_t StartLevel = 0;
    /// Wins in a row.
    int32_t StreakLevel = 0;
    /// Milestones already claimed.
    std::vector<int32_t> ClaimedLevel;
    eng::DateTime EndTime;
    /// One reward per milestone.
    std::vector<CardReward> Rewards;
    /// The streak counts of the milestones, ascending.
    std::vector<int32_t> LevelRewards;

    ZG_JSON_FIELDS(WinStreak2Data, GID, StartLevel, StreakLevel, ClaimedLevel, EndTime, Rewards, LevelRewards)
};
