/*
 * Supplies the engine's time from the steady clock or from a counter moved by hand, which also
 * derives a UTC tick count from its start value.
 */
#include "engine/scene/clock.hpp"

#include <chrono>
#include <cmath>

namespace eng {
namespace {
int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock() : startNs_(SteadyNs()) {}

double RealClock::Now() const { return static_cast<double>(SteadyNs() - startNs_) * 1e-9; }

ManualClock::ManualClock(int64_t utcStartTicks) : utcStart_(utcStartTicks) {}

void ManualClock::Advance(double seconds) {
    if (seconds > 0) now_.store(now_.load() + seconds);
}

// A tick is 100 ns, so advancing by 1.5 s adds 15,000,000 ticks.
int64_t ManualClock::UtcTicks() const { return utcStart_.load() + static_cast<int64_t>(std::llround(now_ * 1e7)); }

void ManualClock::ShiftWallClock(double seconds) { utcStart_.fetch_add(static_cast<int64_t>(std::llround(seconds * 1e7))); }

}  // namespace eng
