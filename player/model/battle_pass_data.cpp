/*
 * Answers from the claim maps, score and season tiers which battle-pass tiers are claimed and
 * whether a reached one still waits.
 */
#include "player/model/battle_pass_data.hpp"

namespace {

bool IsClaimed(const BattlePassData::ClaimMap& claims, int32_t index) {
    auto it = claims.find(std::to_string(index));
    return it != claims.end() && it->second > 0;
}

}  // namespace

bool BattlePassData::IsFreeClaimed(int32_t index) const { return IsClaimed(FreeClaims, index); }

bool BattlePassData::IsPremiumClaimed(int32_t index) const { return IsClaimed(PremiumClaims, index); }

bool BattlePassData::HasUnclaimItem() const {
    // A season without targets has no tier to claim, although its score lookup answers tier 0.
    if (!Config || Config->Targets.empty()) return false;
    const int32_t reached = Config->GetLevelIdxByScore(TotalScore);
    // The bound is inclusive: a reached index of 2 checks tiers 0, 1 and 2, while a negative index
    // skips the loop and gives false.
    for (int32_t i = 0; i <= reached; ++i) {
        if (!IsFreeClaimed(i)) return true;
        if (IsPremium && !IsPremiumClaimed(i)) return true;
    }
    return false;
}

void BattlePassData::UpdateScore(int64_t points) {
    TotalScore = static_cast<int64_t>(static_cast<uint64_t>(TotalScore) + static_cast<uint64_t>(points));
}
