/*
 * Checks how a list of tier targets turns a score into a tier index, how the targets add up, and
 * how the config passes through JSON. Targets are amounts per tier, while scores are measured
 * against their running sum: 10, 20, 30 means tiers at 10, 30 and 60.
 */
#include "player/config/battle_pass_config.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

BattlePassConfig WithTargets(std::vector<int64_t> targets) {
    BattlePassConfig c;
    c.Targets = std::move(targets);
    return c;
}

TEST(BattlePassConfigTest, TierByScore) {
    const BattlePassConfig c = WithTargets({10, 20, 30});
    const struct {
        int64_t score;
        int32_t tier;
    } cases[] = {{-5, -1}, {0, -1}, {9, -1}, {10, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {1000, 2}};
    // -1 means that no tier is reached yet. 30 equals 10 + 20 and gives tier 1, while 29 stays at
    // tier 0. A score beyond the last sum keeps the last tier.
    for (const auto& k : cases) EXPECT_EQ(c.GetLevelIdxByScore(k.score), k.tier) << "score " << k.score;
    EXPECT_EQ(WithTargets({}).GetLevelIdxByScore(50), 0);  // no tiers at all still answers 0
    EXPECT_EQ(WithTargets({}).GetLevelIdxByScore(0), 0);
}

TEST(BattlePassConfigTest, CumulativeAndSingleTargets) {
    const BattlePassConfig c = WithTargets({10, 20, 30});
    const struct {
        int32_t index;
        int64_t total;
        int64_t target;
    } cases[] = {{-1, 0, 0}, {0, 10, 10}, {1, 30, 20}, {2, 60, 30}, {7, 60, 30}};
    // Indexes below zero give 0, and those past the end are held at the last tier, so 7 answers
    // like 2.
    for (const auto& k : cases) {
        EXPECT_EQ(c.GetTotalTargetAtIdx(k.index), k.total) << "index " << k.index;
        EXPECT_EQ(c.GetTargetAtLevelIdx(k.index), k.target) << "index " << k.index;
    }
    EXPECT_EQ(WithTargets({}).GetTotalTargetAtIdx(3), 0);
    EXPECT_EQ(WithTargets({}).GetTargetAtLevelIdx(3), 0);
    // Targets from the server that would overflow the sum stay at the top of the range.
    const BattlePassConfig huge = WithTargets({std::numeric_limits<int64_t>::max(), 5});
    EXPECT_EQ(huge.GetTotalTargetAtIdx(1), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(huge.GetLevelIdxByScore(std::numeric_limits<int64_t>::max()), 1);
}

TEST(BattlePassConfigTest, JsonFieldsInOrder) {
    BattlePassConfig c = WithTargets({10, 20});
    c.DayCycle = 30;
    c.ItemNames = {"a"};
    c.FreeRewards = {CardReward{{"Gold", 5}}, CardReward{}};
    c.FinalReward = CardReward{{"Gem", 1}};
    const std::string text =
        R"({"DayCycle":30,"ItemPlayCount":0,"ItemNames":["a"],"Targets":[10,20],"FreeRewards":[{"Gold":5},{}],)"
        R"("PremiumRewards":[],"FinalReward":{"Gem":1}})";
    // Comparing text fixes the field order and shows that unset fields are still written, as 0 or
    // an empty list.
    EXPECT_EQ(eng::ToJsonText(c), text);
    auto back = eng::FromJsonText<BattlePassConfig>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(eng::ToJsonText(*back), text);
}

}  // namespace
