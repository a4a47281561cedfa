/*
 * Converts between scores and tiers by summing the per-tier targets from the first tier on. Sums
 * saturate instead of wrapping, so a huge target cannot turn a total negative.
 */
#include "player/config/battle_pass_config.hpp"

#include <limits>

namespace {

// Cumulative targets come from the server; a sum past the 64-bit range stays at its end.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Two numbers overflow only when their signs agree, so the sign of `b` tells which end was
    // passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

int64_t BattlePassConfig::GetTotalTargetAtIdx(int32_t index) const {
    if (index < 0) return 0;
    int64_t total = 0;
    for (size_t i = 0; i < Targets.size() && i <= static_cast<size_t>(index); ++i) total = SaturatingAdd(total, Targets[i]);
    return total;
}

int64_t BattlePassConfig::GetTargetAtLevelIdx(int32_t index) const {
    if (index < 0 || Targets.empty()) return 0;
    return static_cast<size_t>(index) < Targets.size() ? Targets[static_cast<size_t>(index)] : Targets.back();
}

int32_t BattlePassConfig::GetLevelIdxByScore(int64_t score) const {
    if (Targets.empty()) return 0;
    if (score <= 0) return -1;
    int64_t total = 0;
    for (size_t i = 0; i < Targets.size(); ++i) {
        total = SaturatingAdd(total, Targets[i]);
        // The first total above the score belongs to the tier not yet reached. With targets 10, 20
        // and 30 the totals are 10, 30 and 60: score 30 stops at index 2 and gives 1, while score
        // 9 stops at index 0 and gives -1.
        if (total > score) return static_cast<int32_t>(i) - 1;
    }
    return static_cast<int32_t>(Targets.size()) - 1;
}
