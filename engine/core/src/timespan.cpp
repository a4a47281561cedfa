// Span arithmetic with saturation instead of signed overflow.

#include "engine/core/timespan.hpp"

#include <cmath>
#include <limits>

namespace eng {

namespace detail {

// Turns amounts in days down to milliseconds into whole ticks, and adds, subtracts and negates
// them without wrapping. The factories go through TicksFromDouble and the sums through
// SaturatingAdd, so a result beyond 64 bits stops at the nearest limit.
int64_t SaturatingAdd(int64_t a, int64_t b) noexcept {
    int64_t r;
    // Addition overflows only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max()
                                                       : std::numeric_limits<int64_t>::min();
    return r;
}

int64_t TicksFromDouble(double ticks) noexcept {
    // NaN fails both range tests below and would reach llround, whose result for it is
    // unspecified.
    if (std::isnan(ticks)) return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (ticks >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (ticks <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int64_t>(std::llround(ticks));
}

}  // namespace detail

TimeSpan TimeSpan::FromDays(double v) noexcept { return TimeSpan(detail::TicksFromDouble(v * TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double v) noexcept { return TimeSpan(detail::TicksFromDouble(v * TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double v) noexcept { return TimeSpan(detail::TicksFromDouble(v * TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double v) noexcept { return TimeSpan(detail::TicksFromDouble(v * TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double v) noexcept {
    return TimeSpan(detail::TicksFromDouble(v * TicksPerMillisecond));
}

TimeSpan TimeSpan::Duration() const noexcept { return ticks < 0 ? -*this : *this; }

TimeSpan TimeSpan::operator+(TimeSpan o) const noexcept { return TimeSpan(detail::SaturatingAdd(ticks, o.ticks)); }

TimeSpan TimeSpan::operator-(TimeSpan o) const noexcept { return *this + (-o); }

TimeSpan TimeSpan::operator-() const noexcept {
    // The lowest value has no positive counterpart in 64 bits, so it becomes the highest; Duration
    // relies on this to stay non-negative.
    return TimeSpan(ticks == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -ticks);
}

}  // namespace eng
