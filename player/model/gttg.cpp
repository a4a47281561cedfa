#include "player/model/gttg.hpp"

#include <algorithm>

void GTTG::UpdateByTime(const eng::DateTime& timeUpdate, int32_t cycleInSeconds) {
    if (cycleInSeconds <= 0) return;
    // Whole seconds, truncated toward zero; the span of two valid date-times fits in 64 bits.
    const int64_t elapsed = (timeUpdate - LastUpdate).ticks / eng::TimeSpan::TicksPerSecond;
    const int64_t cycles = elapsed / cycleInSeconds;
    if (cycles == 0) return;
    if (cycles < 0) {
        // The clock went back: the value may drop, but not below 0 (nor lower than it already
        // was when it is below 0), and the cycle start stays put.
        if (Val < MaxVal) {
            const int64_t floor = std::min<int64_t>(Val, 0);
            Val = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(Val) + cycles, floor));
        }
        return;
    }
    if (Val < MaxVal) {
        const int64_t sum = static_cast<int64_t>(Val) + std::min<int64_t>(cycles, MaxVal);
        Val = static_cast<int32_t>(std::min<int64_t>(sum, MaxVal));
    }
    // cycles * cycleInSeconds <= elapsed seconds, so the tick count stays inside 64 bits.
    LastUpdate = LastUpdate.AddTicks(cycles * cycleInSeconds * eng::TimeSpan::TicksPerSecond);
}

int32_t GTTG::CycleInSeconds(int32_t regenPerHour) {
    if (regenPerHour < 1 || regenPerHour > 3600) return 0;
    return 3600 / regenPerHour;
}
