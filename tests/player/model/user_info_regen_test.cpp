/*
 * Checks how a stored value refills with time. UpdateByTime turns the ticks since LastUpdate into
 * whole cycles, adds them up to the ceiling and moves LastUpdate by those cycles, so a started
 * cycle is not lost. CycleInSeconds gives the cycle length that it takes. Times are offsets from
 * one fixed start, so no clock is involved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "player/model/gttg.hpp"

namespace {

const eng::DateTime kStart(2024, 3, 5, 6, 0, 0);

struct RegenCase {
    const char* what;
    int32_t val, maxVal, cycle;
    int64_t elapsedTicks;  // timeUpdate - LastUpdate
    int32_t expectedVal;
    // Differs from the elapsed time by the part of a cycle that is carried over.
    int64_t expectedShiftSeconds;  // LastUpdate afterwards - LastUpdate before
};

constexpr int64_t kSecond = eng::TimeSpan::TicksPerSecond;

TEST(UserInfoRegen, UpdateByTimeTickArithmetic) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // In the first row 1500 s hold two cycles of 720 s: 3 + 2 = 5, and LastUpdate moves 1440 s,
    // leaving 60 s. Going back, -1439 / 720 cuts to -1, so 3 becomes 2 and the start does not
    // move.
    const RegenCase cases[] = {
        {"two cycles fill 3 of 5, 60 s carry over", 3, 5, 720, 1500 * kSecond, 5, 1440},
        {"fractions of a second are dropped", 3, 5, 720, 1500 * kSecond + kSecond - 1, 5, 1440},
        {"one second short of a cycle", 0, 5, 720, 719 * kSecond, 0, 0},
        {"exactly one cycle", 0, 5, 720, 720 * kSecond, 1, 720},
        {"full: value stays, cycle start moves 10 cycles", 5, 5, 720, 7200 * kSecond, 5, 7200},
        {"above the ceiling after a grant stays", 7, 5, 720, 2200 * kSecond, 7, 2160},
        {"more cycles than the ceiling", 0, 5, 1, 3600 * kSecond, 5, 3600},
        {"ten years of one-second cycles", 0, 5, 1, 315'360'000 * kSecond, 5, 315'360'000},
        {"the sum is made in 64 bits", kMax - 1, kMax, 1, 315'360'000 * kSecond, kMax, 315'360'000},
        {"clock back one cycle lowers the value, start stays", 3, 5, 720, -1439 * kSecond, 2, 0},
        {"clock back never goes below 0", 1, 5, 720, -7200 * kSecond, 0, 0},
        {"clock back while full changes nothing", 5, 5, 720, -7200 * kSecond, 5, 0},
        {"clock back less than a cycle changes nothing", 3, 5, 720, -719 * kSecond, 3, 0},
        {"a value already below 0 is not lowered further", -2, 5, 720, -7200 * kSecond, -2, 0},
        {"cycle 0 is no regeneration", 0, 5, 0, 7200 * kSecond, 0, 0},
        {"negative cycle is no regeneration", 0, 5, -720, 7200 * kSecond, 0, 0},
    };
    for (const RegenCase& c : cases) {
        GTTG g{"TheLuc", 0, c.val, c.maxVal, kStart};
        g.UpdateByTime(kStart.AddTicks(c.elapsedTicks), c.cycle);
        EXPECT_EQ(g.Val, c.expectedVal) << c.what;
        EXPECT_EQ((g.LastUpdate - kStart).ticks, c.expectedShiftSeconds * kSecond) << c.what;
    }
}

TEST(UserInfoRegen, TheCarriedOverPartCountsTowardsTheNextUnit) {
    GTTG g{"TheLuc", 0, 3, 5, kStart};
    g.UpdateByTime(kStart.AddSeconds(1500), 720);  // 5 of 5, 60 s into the next cycle
    // LastUpdate now stands at 1440 s, so the next unit is due at 2160 s, which is 1500 + 660; one
    // second earlier the value is still 4.
    g.Val = 4;                                      // spent one
    g.UpdateByTime(kStart.AddSeconds(1500 + 659), 720);
    EXPECT_EQ(g.Val, 4);
    g.UpdateByTime(kStart.AddSeconds(1500 + 660), 720);
    EXPECT_EQ(g.Val, 5);
    EXPECT_EQ(g.LastUpdate, kStart.AddSeconds(2160));
}

TEST(UserInfoRegen, CycleOfARateOnlyInsideOneTo3600PerHour) {
    struct Case {
        int32_t rate, cycle;
    };
    // The cycle is 3600 / rate in whole seconds, so 3600 / 7 gives 514. Rates outside the range
    // give 0, which UpdateByTime takes as no regeneration.
    for (const Case c : {Case{5, 720}, Case{1, 3600}, Case{7, 514}, Case{3600, 1}, Case{0, 0}, Case{-5, 0},
                         Case{3601, 0}, Case{std::numeric_limits<int32_t>::min(), 0}}) {
        EXPECT_EQ(GTTG::CycleInSeconds(c.rate), c.cycle) << c.rate;
    }
}

TEST(UserInfoRegen, IsFullAtOrAboveTheCeiling) {
    EXPECT_FALSE((GTTG{"TheLuc", 0, 4, 5, {}}.IsFull()));
    EXPECT_TRUE((GTTG{"TheLuc", 0, 5, 5, {}}.IsFull()));
    // A value above the ceiling counts as full too, so the test must not be for equality.
    EXPECT_TRUE((GTTG{"TheLuc", 0, 6, 5, {}}.IsFull()));
}

}  // namespace
