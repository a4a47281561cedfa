/*
 * Checks the conversion between UTC ticks and ticks counted from a fixed starting moment, and that
 * the current time is read from the clock the fixture drives.
 */
#include "ui_framework/helpers/time_utils.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "testsupport/engine_fixture.hpp"

namespace {

// A tick is 100 ns, so a day has 86,400 s * 10,000,000 = 864,000,000,000 ticks.
constexpr int64_t kDay = 864000000000LL;

TEST(TimeUtils, PivotIsTheFirstOfJanuary2020Utc) {
    const eng::DateTime newYear(2020, 1, 1, 0, 0, 0, 0, eng::DateTimeKind::Utc);
    EXPECT_EQ(TimeUtils::pivotTime, newYear);
    EXPECT_EQ(TimeUtils::pivotTime.Ticks(), 637134336000000000LL);
    EXPECT_EQ(TimeUtils::GetTickPivotFromUtcTick(newYear.Ticks()), 0);
    EXPECT_EQ(TimeUtils::GetTimeFromPivotTick(0), newYear);
    EXPECT_EQ(TimeUtils::GetTimeFromPivotTick(kDay), eng::DateTime(2020, 1, 2, 0, 0, 0, 0, eng::DateTimeKind::Utc));
    // A time before the pivot gives a negative count; it is not cut to 0.
    EXPECT_EQ(TimeUtils::GetTickPivotFromUtcTick(newYear.Ticks() - kDay), -kDay);
    EXPECT_EQ(TimeUtils::GetTickPivotFromUtcTick(std::numeric_limits<int64_t>::min()),
              std::numeric_limits<int64_t>::min());  // a corrupt counter does not overflow
}

class TimeUtilsClock : public testsupport::EngineTest {};

TEST_F(TimeUtilsClock, NowIsTheUtcWallClock) {
    const eng::DateTime start = TimeUtils::Now();
    EXPECT_EQ(start.Kind(), eng::DateTimeKind::Utc);
    EXPECT_EQ(start.Ticks(), clock().UtcTicks());
    // 1.5 s * 10,000,000 ticks per second gives the 15,000,000 expected below.
    Step(1.5);
    EXPECT_EQ((TimeUtils::Now() - start).ticks, 15000000);
}

}  // namespace
