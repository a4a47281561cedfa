// Calendar arithmetic, text form and custom patterns of DateTime.

#include "engine/core/datetime.hpp"

#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/wall_clock.hpp"

namespace eng {

namespace {

// A 400-year cycle holds 100 - 4 + 1 = 97 leap days, so 400 * 365 + 97 = 146097. The shorter
// blocks hold 24 and 1 leap days in the same way.
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;
// Row 0 is for common years, row 1 for leap years. Month m (1-based) covers the zero-based days
// from entry m - 1 up to, but not including, entry m; the 13th entry closes December.
constexpr int kCumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

struct CivilDate {
    int year, month, day, dayOfYear;  // dayOfYear is 1-based
};

// Days from 0001-01-01 to January 1st of `year`.
int64_t DaysBeforeYear(int year) {
    // Counts only the finished years, so the leap day of `year` itself stays out. For 2001, y is
    // 2000 and the sum is 730000 + 500 - 20 + 5 = 730485, exactly five 400-year cycles.
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Peels 400-, 100-, 4- and 1-year blocks off the zero-based day number; what remains is the
// zero-based day of the year. The ticks must not be negative, because the divisions truncate
// towards zero.
CivilDate ToCivil(int64_t ticks) {
    int64_t n = ticks / TimeSpan::TicksPerDay;
    const int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int64_t y100 = n / kDaysPer100Years;
    // Day 146096 (0400-12-31) divides to 4 here and would roll into year 401. Held at 3, it goes
    // on as y4 = 24, y1 = 3 and n = 365, which is day 366 of year 400.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    CivilDate c{};
    c.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    c.dayOfYear = static_cast<int>(n) + 1;
    const int* cum = kCumulativeDays[DateTime::IsLeapYear(c.year) ? 1 : 0];
    // Finds the first month whose end lies beyond n. With n = 59 a common year gives March 1 (59
    // >= 59), while a leap year stops at February 29 (59 < 60).
    int m = 1;
    while (n >= cum[m]) ++m;
    c.month = m;
    c.day = static_cast<int>(n - cum[m - 1]) + 1;
    return c;
}

// Rejects fields out of range instead of carrying them over: April 31 or second 60 gives nullopt.
// The constructor, FromParts and both parsers rely on this one check.
std::optional<int64_t> TicksFromParts(int year, int month, int day, int hour, int minute, int second,
                                      int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DateTime::DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (millisecond < 0 || millisecond > 999) return std::nullopt;
    const int64_t days = DaysBeforeYear(year) + kCumulativeDays[DateTime::IsLeapYear(year) ? 1 : 0][month - 1] +
                         (day - 1);
    return days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

int64_t ClampTicks(int64_t t) { return t < 0 ? 0 : (t > DateTime::MaxTicks ? DateTime::MaxTicks : t); }

// 1970-01-01 UTC plus `count` units of `ticksPerUnit`, clamped to the DateTime range.
DateTime FromUnixUnits(int64_t count, int64_t ticksPerUnit) {
    // The limits are in whole units and are compared before the multiplication below, so a huge
    // count is clamped and cannot overflow int64_t.
    const int64_t lo = -DateTime::UnixEpochTicks / ticksPerUnit;
    const int64_t hi = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / ticksPerUnit;
    if (count < lo) return DateTime(0, DateTimeKind::Utc);
    if (count > hi) return DateTime(DateTime::MaxTicks, DateTimeKind::Utc);
    return DateTime(DateTime::UnixEpochTicks + count * ticksPerUnit, DateTimeKind::Utc);
}

// Plain division truncates towards zero, which would put a moment just before 1970 into unit 0.
// FloorDiv(-1, 10) is -1, so Unix times before the epoch round down like later ones.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The width is a minimum: 7 with width 2 becomes "07", while 2024 with width 3 keeps its four
// digits.
void AppendPadded(std::string& out, int64_t value, int width) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(value));
    out += buf;
}

// Reads 1..maxDigits decimal digits at `pos`; exactly `maxDigits` when `exact`.
std::optional<int> ReadNumber(std::string_view s, size_t& pos, int maxDigits, bool exact) {
    int value = 0, digits = 0;
    while (pos < s.size() && digits < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    // Surplus digits stay unread and make the caller's next step fail: "123/" read as a two-digit
    // month leaves '3' where '/' is expected.
    if (digits == 0 || (exact && digits != maxDigits)) return std::nullopt;
    return value;
}

// `pos` moves only on a match, so a caller can try another character at the same place, as
// ParseWithOffset does with ' ' and 'T'.
bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

// A constructor cannot return a failure, so bad fields are logged and ticks_ is not assigned here.
// FromParts makes the same check silently and returns nullopt.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    if (auto t = TicksFromParts(year, month, day, hour, minute, second, millisecond)) {
        ticks_ = *t;
    } else {
        char buf[160];
        std::snprintf(buf, sizeof buf, "DateTime: invalid fields %d-%d-%d %d:%d:%d.%d, using 0001-01-01", year, month,
                      day, hour, minute, second, millisecond);
        Log::Error(buf);
    }
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) noexcept {
    if (auto t = TicksFromParts(year, month, day, hour, minute, second, millisecond)) return DateTime(*t, kind);
    return std::nullopt;
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms) noexcept {
    return FromUnixUnits(ms, TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::FromUnixSeconds(int64_t s) noexcept { return FromUnixUnits(s, TimeSpan::TicksPerSecond); }

bool DateTime::IsLeapYear(int year) noexcept {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) noexcept {
    // Zero days for an impossible month means that no day number can pass a check against it.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const int* cum = kCumulativeDays[IsLeapYear(year) ? 1 : 0];
    return cum[month] - cum[month - 1];
}

// Each of these getters repeats the whole calendar split; code that needs several fields should
// call ToCivil once, as Format does.
int DateTime::Year() const noexcept { return ToCivil(ticks_).year; }
int DateTime::Month() const noexcept { return ToCivil(ticks_).month; }
int DateTime::Day() const noexcept { return ToCivil(ticks_).day; }
int DateTime::DayOfYear() const noexcept { return ToCivil(ticks_).dayOfYear; }

// The other Add methods except AddMonths end here. The sum has to saturate first, since clamping
// afterwards could not repair an int64_t overflow. The kind is kept.
DateTime DateTime::AddTicks(int64_t t) const noexcept {
    return DateTime(ClampTicks(detail::SaturatingAdd(ticks_, t)), kind_);
}
DateTime DateTime::AddMilliseconds(double v) const noexcept {
    return AddTicks(detail::TicksFromDouble(v * TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double v) const noexcept {
    return AddTicks(detail::TicksFromDouble(v * TimeSpan::TicksPerSecond));
}
// The amount is scaled as a double before it becomes ticks, so fractions count: 1.5 minutes asks
// for 90 seconds.
DateTime DateTime::AddMinutes(double v) const noexcept {
    return AddTicks(detail::TicksFromDouble(v * TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double v) const noexcept {
    return AddTicks(detail::TicksFromDouble(v * TimeSpan::TicksPerHour));
}
// A day is a fixed number of ticks here, even for a Local value on a day when the clocks change.
DateTime DateTime::AddDays(double v) const noexcept {
    return AddTicks(detail::TicksFromDouble(v * TimeSpan::TicksPerDay));
}

DateTime DateTime::AddMonths(int months) const noexcept {
    const CivilDate c = ToCivil(ticks_);
    // Numbers months from year 0, so January of year 1 is 12 and December 9999 is 9999 * 12 + 11.
    // The 64-bit sum leaves room for any int `months`.
    const int64_t total = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    if (total < 12) return DateTime(0, kind_);                     // before year 1
    if (total > 9999LL * 12 + 11) return DateTime(MaxTicks, kind_);  // after year 9999
    const int year = static_cast<int>(total / 12);
    const int month = static_cast<int>(total % 12) + 1;
    // A day the target month lacks becomes its last day: 2024-01-31 plus one month is 2024-02-29.
    // Going back a month then gives January 29, not 31.
    const int day = c.day < DaysInMonth(year, month) ? c.day : DaysInMonth(year, month);
    // The dereference needs no check, because the limits on `total` and the shortened day leave
    // only valid fields.
    const int64_t dateTicks = *TicksFromParts(year, month, day, 0, 0, 0, 0);
    return DateTime(dateTicks + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::ToLocalTime() const noexcept {
    if (kind_ == DateTimeKind::Local) return *this;
    // Any kind other than Local is read as UTC here, so ticks_ can serve directly as the instant
    // for the offset lookup.
    return DateTime(ClampTicks(ticks_ + WallClock::ZoneOffsetAt(ticks_).ticks), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const noexcept {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset is looked up at the local reading taken as UTC; off only within a DST change hour.
    return DateTime(ClampTicks(ticks_ - WallClock::ZoneOffsetAt(ticks_).ticks), DateTimeKind::Utc);
}

int64_t DateTime::ToUnixMilliseconds() const noexcept {
    return FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

int64_t DateTime::ToUnixSeconds() const noexcept { return FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond); }

// Parse reads this layout back, but the fraction of a second and the kind are not in the text.
std::string DateTime::ToString() const { return Format("MM/dd/yyyy HH:mm:ss"); }

// Month, day and time fields may have one or two digits, the year needs exactly four. Only the
// layout is checked while reading; a month of 13 is turned down by FromParts at the end.
std::optional<DateTime> DateTime::Parse(std::string_view s, DateTimeKind kind) {
    size_t pos = 0;
    const auto month = ReadNumber(s, pos, 2, false);
    if (!month || !Expect(s, pos, '/')) return std::nullopt;
    const auto day = ReadNumber(s, pos, 2, false);
    if (!day || !Expect(s, pos, '/')) return std::nullopt;
    const auto year = ReadNumber(s, pos, 4, true);
    if (!year || !Expect(s, pos, ' ')) return std::nullopt;
    const auto hour = ReadNumber(s, pos, 2, false);
    if (!hour || !Expect(s, pos, ':')) return std::nullopt;
    const auto minute = ReadNumber(s, pos, 2, false);
    if (!minute || !Expect(s, pos, ':')) return std::nullopt;
    const auto second = ReadNumber(s, pos, 2, false);
    if (!second || pos != s.size()) return std::nullopt;
    return FromParts(*year, *month, *day, *hour, *minute, *second, 0, kind);
}

// Stricter than Parse: every field has its full width and a zone is required. The result is in
// UTC, and the zone is reported through `offset`, which may be null and is written only on
// success.
std::optional<DateTime> DateTime::ParseWithOffset(std::string_view s, TimeSpan* offset) {
    size_t pos = 0;
    const auto year = ReadNumber(s, pos, 4, true);
    if (!year || !Expect(s, pos, '-')) return std::nullopt;
    const auto month = ReadNumber(s, pos, 2, true);
    if (!month || !Expect(s, pos, '-')) return std::nullopt;
    const auto day = ReadNumber(s, pos, 2, true);
    if (!day || !(Expect(s, pos, ' ') || Expect(s, pos, 'T'))) return std::nullopt;
    const auto hour = ReadNumber(s, pos, 2, true);
    if (!hour || !Expect(s, pos, ':')) return std::nullopt;
    const auto minute = ReadNumber(s, pos, 2, true);
    if (!minute || !Expect(s, pos, ':')) return std::nullopt;
    const auto second = ReadNumber(s, pos, 2, true);
    // Text ending after the seconds has no zone and is refused; the test also guards the read of
    // s[pos] below.
    if (!second || pos >= s.size()) return std::nullopt;
    int64_t offsetTicks = 0;
    if (s[pos] == 'Z') {
        ++pos;
    } else {
        const char sign = s[pos];
        if (sign != '+' && sign != '-') return std::nullopt;
        ++pos;
        const auto oh = ReadNumber(s, pos, 2, true);
        if (!oh || !Expect(s, pos, ':')) return std::nullopt;
        const auto om = ReadNumber(s, pos, 2, true);
        if (!om || *oh > 14 || *om > 59) return std::nullopt;
        // The sign covers hours and minutes together, so -03:30 is minus 210 minutes.
        offsetTicks = (*oh * TimeSpan::TicksPerHour + *om * TimeSpan::TicksPerMinute) * (sign == '-' ? -1 : 1);
    }
    if (pos != s.size()) return std::nullopt;
    const auto local = TicksFromParts(*year, *month, *day, *hour, *minute, *second, 0);
    if (!local) return std::nullopt;
    // Local time is UTC plus the offset, so it is subtracted: 2024-01-01 01:00:00+02:00 becomes
    // 2023-12-31 23:00:00.
    const int64_t utc = *local - offsetTicks;
    // Valid fields can still leave the range after the shift, as 0001-01-01 00:00:00+01:00 does.
    // Such text is refused, not clamped.
    if (utc < 0 || utc > MaxTicks) return std::nullopt;
    if (offset) *offset = TimeSpan(offsetTicks);
    return DateTime(utc, DateTimeKind::Utc);
}

std::string DateTime::Format(std::string_view pattern) const {
    const CivilDate c = ToCivil(ticks_);
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t i = 0;
    while (i < pattern.size()) {
        const char ch = pattern[i];
        if (ch == '\'' || ch == '"') {  // quoted literal
            const size_t end = pattern.find(ch, i + 1);
            // A quote without its partner takes the rest of the pattern as literal text.
            const size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        if (ch == '\\') {
            // A backslash at the very end adds nothing, and the step of two then ends the loop.
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch) ++run;
        // Longer runs count as two, so "MMM" still gives a two-digit number and not a month name.
        const int width = run >= 2 ? 2 : 1;
        switch (ch) {
            case 'y':
                // One or two letters give the year within its century (2005 as "5" or "05");
                // longer runs give the full year, padded to the run length.
                if (run <= 2) AppendPadded(out, c.year % 100, static_cast<int>(run));
                else AppendPadded(out, c.year, static_cast<int>(run));
                break;
            case 'M': AppendPadded(out, c.month, width); break;
            case 'd': AppendPadded(out, c.day, width); break;
            case 'H': AppendPadded(out, Hour(), width); break;
            case 'm': AppendPadded(out, Minute(), width); break;
            case 's': AppendPadded(out, Second(), width); break;
            case 'f': {
                const size_t digits = run > 7 ? 7 : run;
                int64_t frac = ticks_ % TimeSpan::TicksPerSecond;
                // Drops the digits not asked for, without rounding: for "fff" a fraction of
                // 1239999 ticks is divided by ten four times and gives 123.
                for (size_t k = digits; k < 7; ++k) frac /= 10;
                AppendPadded(out, frac, static_cast<int>(digits));
                break;
            }
            case 'z': {
                // The lookup expects a UTC instant, so a value of another kind is converted first.
                const int64_t off = kind_ == DateTimeKind::Utc ? 0 : WallClock::ZoneOffsetAt(ToUniversalTime().ticks_).ticks;
                // The sign is written separately, so the split works on the absolute value: an
                // offset of -210 minutes gives '-', 3 and 30.
                const int64_t mins = (off < 0 ? -off : off) / TimeSpan::TicksPerMinute;
                out += off < 0 ? '-' : '+';
                AppendPadded(out, mins / 60, run >= 2 ? 2 : 1);
                if (run >= 3) {
                    out += ':';
                    AppendPadded(out, mins % 60, 2);
                }
                break;
            }
            // Separators and letters without a meaning here are copied as they stand, the whole
            // run at once.
            default: out.append(run, ch); break;
        }
        i += run;
    }
    return out;
}

}  // namespace eng
