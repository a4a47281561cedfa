#pragma once
// TimeUtils: the game's UTC clock and the tick arithmetic around the pivot 2020-01-01 00:00 UTC.
//
// Ticks are 100-nanosecond units counted from 0001-01-01 00:00:00. Stored times in the player
// record are absolute tick counts; only the per-player counter "TimeNoAd" counts from the pivot.

#include <cstdint>

#include "engine/core/datetime.hpp"

class TimeUtils {
public:
    /// Ticks of the pivot, 2020-01-01 00:00:00 UTC.
    static constexpr int64_t kPivotTicks = 637134336000000000LL;
    /// The pivot date-time.
    static const eng::DateTime pivotTime;

    /// The current UTC date-time: the game's clock for every local timer.
    static eng::DateTime Now();
    /// The pivot plus `tickFromPivot` ticks.
    static eng::DateTime GetTimeFromPivotTick(int64_t tickFromPivot);
    /// `utcTick` counted from the pivot instead of from 0001-01-01.
    static int64_t GetTickPivotFromUtcTick(int64_t utcTick);
};
