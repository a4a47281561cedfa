/*
 * Reads the UTC clock and converts between absolute ticks and ticks counted from the pivot.
 */
#include "ui_framework/helpers/time_utils.hpp"

#include <limits>

#include "engine/core/wall_clock.hpp"

const eng::DateTime TimeUtils::pivotTime{kPivotTicks, eng::DateTimeKind::Utc};

eng::DateTime TimeUtils::Now() { return eng::WallClock::UtcNow(); }

eng::DateTime TimeUtils::GetTimeFromPivotTick(int64_t tickFromPivot) { return pivotTime.AddTicks(tickFromPivot); }

int64_t TimeUtils::GetTickPivotFromUtcTick(int64_t utcTick) {
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    // The bound is tested by adding to lowest, which stays in range; subtracting first could
    // already overflow.
    return utcTick < lowest + kPivotTicks ? lowest : utcTick - kPivotTicks;  // a corrupt value must not overflow
}
