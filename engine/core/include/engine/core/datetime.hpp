#pragma once
/// Calendar date-times as 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic Gregorian).
///
/// A `DateTime` carries a kind tag (Utc, Local or Unspecified) that only matters for the
/// conversions to and from local time and for the "zzz" offset in `Format`; comparisons and
/// differences look at the ticks alone. Values always stay within [MinValue, MaxValue]:
/// arithmetic that would leave the range clamps to its end, and building from invalid calendar
/// fields gives MinValue with an error in the log (use `FromParts` to check instead).
///
/// Text: `ToString()` writes the invariant "MM/dd/yyyy HH:mm:ss" (fractions of a second dropped)
/// and `Parse` reads it back, also accepting one-digit month, day, hour, minute and second.
/// `ParseWithOffset` reads the "yyyy-MM-dd HH:mm:ss+hh:mm" form that Format("yyyy-MM-dd HH:mm:sszzz")
/// writes.
/// `Format` understands the custom tokens yyyy, yy, MM, M, dd, d, HH, H, mm, m, ss, s, f..fffffff
/// and zzz (offset from UTC as +hh:mm: +00:00 for Utc, the zone offset otherwise); longer runs of
/// M, d, H, m or s give the two-digit form. Text in single or double quotes and characters after a
/// backslash are copied as is, as is every other character.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/timespan.hpp"

namespace eng {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    /// Ticks of 9999-12-31 23:59:59.9999999.
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    /// Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01 00:00:00, Unspecified.
    constexpr DateTime() = default;
    /// From ticks, clamped to [0, MaxTicks].
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
    /// From calendar fields; invalid fields give MinValue and log an error.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    /// From calendar fields, or nothing when a field is out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified) noexcept;
    /// The earliest value, 0001-01-01 00:00:00.
    static constexpr DateTime MinValue() { return DateTime(0); }
    /// The latest value, 9999-12-31 23:59:59.9999999.
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    /// 1970-01-01 00:00:00 UTC plus `ms` milliseconds (clamped to the range).
    static DateTime FromUnixMilliseconds(int64_t ms) noexcept;
    /// 1970-01-01 00:00:00 UTC plus `s` seconds (clamped to the range).
    static DateTime FromUnixSeconds(int64_t s) noexcept;
    /// True for leap years of the Gregorian calendar.
    static bool IsLeapYear(int year) noexcept;
    /// Days in the month (0 for an invalid month or year).
    static int DaysInMonth(int year, int month) noexcept;

    /// 100-ns ticks since 0001-01-01 00:00:00.
    constexpr int64_t Ticks() const noexcept { return ticks_; }
    /// The kind tag.
    constexpr DateTimeKind Kind() const noexcept { return kind_; }
    /// Same ticks, another kind tag.
    constexpr DateTime WithKind(DateTimeKind kind) const noexcept { return DateTime(ticks_, kind); }
    /// Year, 1..9999.
    int Year() const noexcept;
    /// Month, 1..12.
    int Month() const noexcept;
    /// Day of the month, 1..31.
    int Day() const noexcept;
    /// Hour, 0..23.
    constexpr int Hour() const noexcept { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    /// Minute, 0..59.
    constexpr int Minute() const noexcept { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    /// Second, 0..59.
    constexpr int Second() const noexcept { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    /// Millisecond, 0..999.
    constexpr int Millisecond() const noexcept {
        return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000);
    }
    /// Day of the year, 1..366.
    int DayOfYear() const noexcept;
    /// Day of the week.
    constexpr eng::DayOfWeek DayOfWeek() const noexcept {
        return static_cast<eng::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    /// Midnight of the same day, same kind.
    constexpr DateTime Date() const noexcept { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    /// Time since midnight.
    constexpr TimeSpan TimeOfDay() const noexcept { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    /// Plus `t` ticks (clamped to the range).
    DateTime AddTicks(int64_t t) const noexcept;
    /// Plus a span (clamped to the range).
    DateTime Add(TimeSpan s) const noexcept { return AddTicks(s.ticks); }
    /// Plus `v` milliseconds, rounded to the nearest tick (clamped).
    DateTime AddMilliseconds(double v) const noexcept;
    /// Plus `v` seconds, rounded to the nearest tick (clamped).
    DateTime AddSeconds(double v) const noexcept;
    /// Plus `v` minutes, rounded to the nearest tick (clamped).
    DateTime AddMinutes(double v) const noexcept;
    /// Plus `v` hours, rounded to the nearest tick (clamped).
    DateTime AddHours(double v) const noexcept;
    /// Plus `v` days, rounded to the nearest tick (clamped).
    DateTime AddDays(double v) const noexcept;
    /// Plus whole months; the day is cut to the end of a shorter month (Jan 31 + 1 = Feb 28/29).
    DateTime AddMonths(int months) const noexcept;
    /// Plus whole years (Feb 29 becomes Feb 28 in a common year).
    DateTime AddYears(int years) const noexcept { return AddMonths(years * 12); }

    /// Time from `o` to this.
    constexpr TimeSpan operator-(const DateTime& o) const noexcept { return TimeSpan(ticks_ - o.ticks_); }
    /// This plus a span (clamped).
    DateTime operator+(TimeSpan s) const noexcept { return AddTicks(s.ticks); }
    /// This minus a span (clamped).
    DateTime operator-(TimeSpan s) const noexcept { return AddTicks(s.ticks == INT64_MIN ? INT64_MAX : -s.ticks); }
    /// Same ticks (the kind is ignored).
    constexpr bool operator==(const DateTime& o) const noexcept { return ticks_ == o.ticks_; }
    /// Ordering by ticks (the kind is ignored).
    constexpr std::strong_ordering operator<=>(const DateTime& o) const noexcept { return ticks_ <=> o.ticks_; }

    /// The same instant as local time (Utc and Unspecified values are shifted by the zone offset).
    DateTime ToLocalTime() const noexcept;
    /// The same instant as UTC (Local and Unspecified values are shifted back by the zone offset).
    DateTime ToUniversalTime() const noexcept;
    /// Milliseconds since 1970-01-01 00:00:00, the ticks read as UTC (rounded down).
    int64_t ToUnixMilliseconds() const noexcept;
    /// Seconds since 1970-01-01 00:00:00, the ticks read as UTC (rounded down).
    int64_t ToUnixSeconds() const noexcept;

    /// Invariant text "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    /// Reads "MM/dd/yyyy HH:mm:ss" (one-digit fields accepted); nothing for any other text.
    static std::optional<DateTime> Parse(std::string_view text, DateTimeKind kind = DateTimeKind::Unspecified);
    /// Reads "yyyy-MM-dd HH:mm:ss" followed by "+hh:mm", "-hh:mm" or "Z" (a 'T' may stand for the
    /// blank) as the instant it names, in UTC; `offset` receives the written offset.
    static std::optional<DateTime> ParseWithOffset(std::string_view text, TimeSpan* offset = nullptr);
    /// Custom pattern text, e.g. Format("yyyy-MM-dd") or Format("yyyy-MM-dd HH:mm:sszzz").
    std::string Format(std::string_view pattern) const;

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace eng
