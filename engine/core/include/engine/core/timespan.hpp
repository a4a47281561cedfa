#pragma once
/// A signed length of time counted in 100-nanosecond ticks.
///
/// Parts (`Days()`, `Hours()`, ...) are truncated toward zero, so a span of -1.5 hours has
/// Hours() == -1 and Minutes() == -30. Totals are doubles. Building a span from a double rounds
/// to the nearest tick and saturates at the int64 range (NaN gives zero). Arithmetic wraps
/// nowhere: sums that would overflow saturate too.

#include <compare>
#include <cstdint>

namespace eng {

struct TimeSpan {
    int64_t ticks = 0;

    /// Ticks in one millisecond.
    static constexpr int64_t TicksPerMillisecond = 10'000;
    /// Ticks in one second.
    static constexpr int64_t TicksPerSecond = 10'000'000;
    /// Ticks in one minute.
    static constexpr int64_t TicksPerMinute = 600'000'000;
    /// Ticks in one hour.
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    /// Ticks in one day.
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    /// Zero length.
    constexpr TimeSpan() = default;
    /// Exactly `t` ticks.
    constexpr explicit TimeSpan(int64_t t) : ticks(t) {}
    /// Span of the given hours, minutes and seconds.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    /// Span of the given days, hours, minutes, seconds and milliseconds.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                milliseconds * TicksPerMillisecond) {}

    /// Span of exactly `t` ticks.
    static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan(t); }
    /// Span of `v` days (rounded to the nearest tick).
    static TimeSpan FromDays(double v) noexcept;
    /// Span of `v` hours (rounded to the nearest tick).
    static TimeSpan FromHours(double v) noexcept;
    /// Span of `v` minutes (rounded to the nearest tick).
    static TimeSpan FromMinutes(double v) noexcept;
    /// Span of `v` seconds (rounded to the nearest tick).
    static TimeSpan FromSeconds(double v) noexcept;
    /// Span of `v` milliseconds (rounded to the nearest tick).
    static TimeSpan FromMilliseconds(double v) noexcept;
    /// Zero length.
    static constexpr TimeSpan Zero() { return TimeSpan(0); }

    /// Whole days.
    constexpr int Days() const noexcept { return static_cast<int>(ticks / TicksPerDay); }
    /// Hours part, -23..23.
    constexpr int Hours() const noexcept { return static_cast<int>((ticks / TicksPerHour) % 24); }
    /// Minutes part, -59..59.
    constexpr int Minutes() const noexcept { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    /// Seconds part, -59..59.
    constexpr int Seconds() const noexcept { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    /// Milliseconds part, -999..999.
    constexpr int Milliseconds() const noexcept { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }

    /// Length in days.
    constexpr double TotalDays() const noexcept { return static_cast<double>(ticks) / TicksPerDay; }
    /// Length in hours.
    constexpr double TotalHours() const noexcept { return static_cast<double>(ticks) / TicksPerHour; }
    /// Length in minutes.
    constexpr double TotalMinutes() const noexcept { return static_cast<double>(ticks) / TicksPerMinute; }
    /// Length in seconds.
    constexpr double TotalSeconds() const noexcept { return static_cast<double>(ticks) / TicksPerSecond; }
    /// Length in milliseconds.
    constexpr double TotalMilliseconds() const noexcept { return static_cast<double>(ticks) / TicksPerMillisecond; }

    /// Absolute length.
    TimeSpan Duration() const noexcept;
    /// Sum, saturating at the int64 range.
    TimeSpan operator+(TimeSpan o) const noexcept;
    /// Difference, saturating at the int64 range.
    TimeSpan operator-(TimeSpan o) const noexcept;
    /// Negation (the most negative span negates to the most positive one).
    TimeSpan operator-() const noexcept;
    /// In-place sum.
    TimeSpan& operator+=(TimeSpan o) noexcept { return *this = *this + o; }
    /// In-place difference.
    TimeSpan& operator-=(TimeSpan o) noexcept { return *this = *this - o; }
    /// Ordering by length.
    constexpr auto operator<=>(const TimeSpan&) const noexcept = default;
};

namespace detail {
/// a + b clamped to the int64 range.
int64_t SaturatingAdd(int64_t a, int64_t b) noexcept;
/// Rounds a double tick count to int64, saturating; NaN gives 0.
int64_t TicksFromDouble(double ticks) noexcept;
}  // namespace detail

}  // namespace eng
