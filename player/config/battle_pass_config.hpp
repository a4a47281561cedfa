#pragma once
// BattlePassConfig: one battle-pass season as the server sends it inside the player record: the
// tiers' score targets (each counted from the previous tier) and the rewards of each tier.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "player/model/card_reward.hpp"

class BattlePassConfig {
public:
    int32_t DayCycle = 0;
    int32_t ItemPlayCount = 0;
    std::vector<std::string> ItemNames;
    /// Score needed for each tier, counted from the previous tier.
    std::vector<int64_t> Targets;
    /// Free-track reward of each tier.
    std::vector<CardReward> FreeRewards;
    /// Premium-track reward of each tier.
    std::vector<CardReward> PremiumRewards;
    CardReward FinalReward;

    /// Sum of the targets of tiers 0..index (tiers past the end ignored); 0 for a negative index
    /// or no targets.
    int64_t GetTotalTargetAtIdx(int32_t index) const;
    /// The target of tier `index`, the last one past the end; 0 for a negative index or no targets.
    int64_t GetTargetAtLevelIdx(int32_t index) const;
    /// The highest tier whose cumulative target `score` reaches: 0 without targets, -1 for a score
    /// of 0 or less or below the first target, the last tier once every target is reached.
    int32_t GetLevelIdxByScore(int64_t score) const;

    ZG_JSON_FIELDS(BattlePassConfig, DayCycle, ItemPlayCount, ItemNames, Targets, FreeRewards, PremiumRewards,
                   FinalReward)
};
