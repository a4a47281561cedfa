/*
 * Checks the win streak and the battle pass rules of the player record. The streak cases call the
 * record's methods, which change its streak part in place and hand that same part back, or answer
 * nothing when there is none. The pass cases set score, claims and tiers on a bare pass object and
 * ask what is claimed or still open. No clock or JSON is needed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "player/model/user_info.hpp"

namespace {

// The defaults give the milestones 3, 5 and 10, so a case names just what it changes.
UserInfo WithStreak(int32_t streak, int32_t startLevel = 0, std::vector<int32_t> milestones = {3, 5, 10}) {
    UserInfo u;
    u.WinStreak2 = std::make_shared<WinStreak2Data>();
    u.WinStreak2->StreakLevel = streak;
    u.WinStreak2->StartLevel = startLevel;
    u.WinStreak2->LevelRewards = std::move(milestones);
    return u;
}

TEST(UserInfoWinStreak, DownFallsBackToTheHighestMilestoneReached) {
    struct Case {
        int32_t streak;
        std::vector<int32_t> milestones;
        int32_t expected;
    };
    // A streak of 7 has passed 3 and 5 but not 10, so it falls to 5. A streak right on a milestone
    // stays there, and one below the first, or with no milestones at all, falls to 0.
    const Case cases[] = {
        {7, {3, 5, 10}, 5}, {2, {3, 5, 10}, 0}, {10, {3, 5, 10}, 10}, {3, {3, 5, 10}, 3},
        {25, {3, 5, 10}, 10}, {0, {3, 5, 10}, 0}, {4, {}, 0},
    };
    for (const Case& c : cases) {
        UserInfo u = WithStreak(c.streak, 0, c.milestones);
        auto part = u.DownWinstreak();
        // The answer is the record's own part and not a copy, so a caller that changes it changes
        // the record.
        ASSERT_EQ(part, u.WinStreak2);
        EXPECT_EQ(part->StreakLevel, c.expected) << c.streak;
    }
}

TEST(UserInfoWinStreak, IncreaseStartsANewStreakAtTheCurrentLevel) {
    UserInfo fresh = WithStreak(0);
    // From a streak of 0 the given level becomes the start level and the streak becomes 1.
    auto part = fresh.IncreaseWinStreak(12);
    ASSERT_EQ(part, fresh.WinStreak2);
    EXPECT_EQ(part->StartLevel, 12);
    EXPECT_EQ(part->StreakLevel, 1);

    UserInfo running = WithStreak(4, 8);
    // A running streak just counts up, 4 to 5; the level passed in is ignored and the start stays
    // at 8.
    running.IncreaseWinStreak(12);
    EXPECT_EQ(running.WinStreak2->StartLevel, 8);
    EXPECT_EQ(running.WinStreak2->StreakLevel, 5);

    running.ResetWinStreak();
    EXPECT_EQ(running.WinStreak2->StreakLevel, 0);
    // A reset leaves the old start level standing; the next increase from 0 overwrites it.
    EXPECT_EQ(running.WinStreak2->StartLevel, 8);
}

TEST(UserInfoWinStreak, WithoutAStreakPartEveryOperationAnswersNothing) {
    // The calls must not create the missing part either, which the last check confirms.
    UserInfo u;
    EXPECT_FALSE(u.IncreaseWinStreak(3));
    EXPECT_FALSE(u.ResetWinStreak());
    EXPECT_FALSE(u.DownWinstreak());
    EXPECT_FALSE(u.WinStreak2);
}

class UserInfoBattlePass : public ::testing::Test {
protected:
    void SetUp() override {
        pass.Config = std::make_shared<BattlePassConfig>();
        // Targets are the points needed per tier and not running totals: 10, then 10 + 20, then 30
        // + 30.
        pass.Config->Targets = {10, 20, 30};  // tiers reached at 10, 30 and 60
    }
    BattlePassData pass;
};

TEST_F(UserInfoBattlePass, ClaimedMeansACountAboveZeroUnderTheDecimalIndex) {
    // The keys are texts, so an index is found by its plain decimal form. An entry with a count of
    // 0 is there but does not count as claimed.
    pass.FreeClaims = {{"0", 1}, {"1", 0}, {"02", 1}};
    pass.PremiumClaims = {{"1", 3}};
    EXPECT_TRUE(pass.IsFreeClaimed(0));
    EXPECT_FALSE(pass.IsFreeClaimed(1));
    EXPECT_FALSE(pass.IsFreeClaimed(2));  // "02" is not the text of 2
    EXPECT_FALSE(pass.IsFreeClaimed(-1));
    EXPECT_TRUE(pass.IsPremiumClaimed(1));
    EXPECT_FALSE(pass.IsPremiumClaimed(0));
}

TEST_F(UserInfoBattlePass, UnclaimedItemsUpToTheReachedTier) {
    struct Case {
        const char* what;
        int64_t score;
        bool premium;
        BattlePassData::ClaimMap free, paid;
        bool expected;
    };
    // A score of 35 lies between 30 and 60, so the tiers with index 0 and 1 are reached and need a
    // claim, on both tracks when premium. A score of 1000 reaches index 2 as well, whose claim is
    // missing, hence true.
    const Case cases[] = {
        {"below the first tier, nothing claimed", 9, false, {}, {}, false},
        {"score 0", 0, true, {}, {}, false},
        {"first tier reached, unclaimed", 10, false, {}, {}, true},
        {"first tier claimed", 29, false, {{"0", 1}}, {}, false},
        {"second tier reached, its free claim missing", 30, false, {{"0", 1}}, {}, true},
        {"all reached tiers claimed; later tiers do not count", 35, false, {{"0", 1}, {"1", 1}}, {}, false},
        {"premium track needs the premium claims too", 35, true, {{"0", 1}, {"1", 1}}, {{"0", 1}}, true},
        {"premium track all claimed", 35, true, {{"0", 1}, {"1", 1}}, {{"0", 1}, {"1", 2}}, false},
        {"premium claims alone do not count on the free track", 10, false, {}, {{"0", 1}}, true},
        {"score past the last tier", 1000, false, {{"0", 1}, {"1", 1}}, {}, true},
    };
    for (const Case& c : cases) {
        // The one pass object serves every row, so each field has to be set anew or claims would
        // leak in from the row before.
        pass.TotalScore = c.score;
        pass.IsPremium = c.premium;
        pass.FreeClaims = c.free;
        pass.PremiumClaims = c.paid;
        EXPECT_EQ(pass.HasUnclaimItem(), c.expected) << c.what;
    }
}

TEST_F(UserInfoBattlePass, NoTiersMeansNothingToClaim) {
    pass.TotalScore = 50;
    pass.Config->Targets.clear();  // the score lookup answers tier 0 here, but there is no tier
    EXPECT_FALSE(pass.HasUnclaimItem());
    // A pass with no configuration at all must answer false as well, not only one with an empty
    // tier list.
    pass.Config.reset();
    EXPECT_FALSE(pass.HasUnclaimItem());
}

TEST_F(UserInfoBattlePass, ScoreAndFinalClaim) {
    pass.UpdateScore(25);
    // Scores are added with their sign: 25 - 5 = 20.
    pass.UpdateScore(-5);
    EXPECT_EQ(pass.TotalScore, 20);
    // This amount is beyond 32 bits, so the sum has to be made and kept in 64.
    pass.UpdateScore(5'000'000'000);
    EXPECT_EQ(pass.TotalScore, 5'000'000'020);
    EXPECT_FALSE(pass.FinalClaimed());
    pass.FinalClaim = true;
    EXPECT_TRUE(pass.FinalClaimed());
}

}  // namespace
