#pragma once
// BattlePassData: the player's battle-pass season as the game server sends it: score, premium
// flag, claims per tier and the season's tiers (`Config`).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/json/json.hpp"
#include "player/config/battle_pass_config.hpp"

struct BattlePassData {
    /// Tier index as decimal text -> claim count.
    using ClaimMap = eng::OrderedMap<std::string, int32_t>;

    /// Season id.
    std::string ID;
    int64_t GID = 0;
    bool IsPremium = false;
    std::string ItemName;
    eng::DateTime StartTime;
    eng::DateTime EndTime;
    int64_t TotalScore = 0;
    ClaimMap FreeClaims;
    ClaimMap PremiumClaims;
    bool FinalClaim = false;
    bool LastBPChecked = false;
    /// The season's tiers; none means no tiers.
    std::shared_ptr<BattlePassConfig> Config;

    /// True when the free track's tier `index` has a claim count above 0.
    bool IsFreeClaimed(int32_t index) const;
    /// True when the premium track's tier `index` has a claim count above 0.
    bool IsPremiumClaimed(int32_t index) const;
    /// `FinalClaim`.
    bool FinalClaimed() const { return FinalClaim; }
    /// True when a reached tier lacks its free claim, or, on the premium track, its premium
    /// claim. False without tiers or before the first tier is reached.
    bool HasUnclaimItem() const;
    /// Adds `points` to `TotalScore` (64-bit, wrapping like the server's counter).
    void UpdateScore(int64_t points);

    ZG_JSON_FIELDS(BattlePassData, ID, GID, IsPremium, ItemName, StartTime, EndTime, TotalScore, FreeClaims,
                   PremiumClaims, FinalClaim, LastBPChecked, Config)
};
