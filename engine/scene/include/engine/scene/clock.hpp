#pragma once
/// Clocks that drive the frame loop: a real one for the app and a manual one for tests.
///
/// An engine on the manual clock makes it the wall clock's source (UTC now) in its world, so that
/// stepping frames in a test moves real time, UTC now and local now together.

#include <atomic>
#include <cstdint>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    /// Monotonic seconds since the clock was made.
    virtual double Now() const = 0;
};

/// Monotonic system time.
class RealClock final : public Clock {
public:
    RealClock();
    double Now() const override;

private:
    int64_t startNs_;
};

/// Time that moves only when told.
class ManualClock final : public Clock {
public:
    /// `utcStartTicks`: the UTC date-time (100-ns ticks since 0001-01-01) at time 0; default 2026-01-01 00:00:00.
    explicit ManualClock(int64_t utcStartTicks = 639028224000000000LL);
    double Now() const override { return now_; }
    /// Moves time forward by `seconds` (negative values are ignored).
    void Advance(double seconds);
    /// The UTC ticks now.
    int64_t UtcTicks() const;
    /// Jumps the wall clock (not the monotonic time) by `seconds`, e.g. to test day changes.
    void ShiftWallClock(double seconds);

private:
    std::atomic<double> now_{0};  // read by the wall clock from any thread
    std::atomic<int64_t> utcStart_;
};

}  // namespace eng
