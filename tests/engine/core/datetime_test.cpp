/*
 * Checks the tick-based DateTime and TimeSpan types and the WallClock that supplies the current
 * time. Dates go from calendar fields to 100-nanosecond ticks and back, through arithmetic that
 * clamps at the ends of the range, and through three text forms. WallClock's time source and zone
 * offset are shared by the whole process, so a test that replaces them has to put them back.
 * Equality compares the instant's ticks and not its Kind, which is why values marked Utc or Local
 * can be compared with plainly built ones.
 */
#include "engine/core/datetime.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/wall_clock.hpp"

namespace {

using eng::DateTime;
using eng::DateTimeKind;
using eng::TimeSpan;

struct ParseCase {
    const char* text;
    std::optional<DateTime> expected;  // nothing: the text must be refused
};

// Compares presence before value, so an empty optional is not dereferenced. A mismatch in presence
// ends this helper and skips the remaining cases, while a wrong value lets the loop go on.
template <typename Parser>
void ExpectParses(const std::vector<ParseCase>& cases, Parser parse) {
    for (const auto& c : cases) {
        const std::optional<DateTime> got = parse(c.text);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.text;
        }
    }
}

TEST(DateTime_Ticks, PivotAndEpochConstants) {
    EXPECT_EQ(DateTime(2020, 1, 1).Ticks(), 637134336000000000);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A millisecond is 10,000 ticks, so .999 plus 9,999 ticks is the last tick of the year 9999.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999, DateTime::MaxTicks);
    EXPECT_EQ(TimeSpan::FromDays(1).ticks, 864000000000);
}

// Calendar fields with the day of the year and weekday that must follow from them.
struct CalendarCase {
    int y, mo, d, h, mi, s, ms;
    int dayOfYear;
    eng::DayOfWeek dow;
};

TEST(DateTime_Calendar, FieldsRoundTripThroughTicks) {
    using D = eng::DayOfWeek;
    // The cases sit at the edges of the calendar: first and last year, leap days, year ends.
    // February 29, 1600 is day 31 + 29 = 60, and March 1, 1900 is also day 60, as 31 + 28 + 1.
    const std::vector<CalendarCase> cases = {
        {1, 1, 1, 0, 0, 0, 0, 1, D::Monday},
        {1600, 2, 29, 12, 0, 0, 0, 60, D::Tuesday},
        {1900, 3, 1, 0, 0, 0, 0, 60, D::Thursday},  // 1900 is not a leap year
        {2000, 12, 31, 23, 59, 59, 999, 366, D::Sunday},
        {2024, 2, 29, 8, 30, 15, 250, 60, D::Thursday},
        {2023, 12, 31, 1, 2, 3, 4, 365, D::Sunday},
        {9999, 12, 31, 23, 59, 59, 999, 365, D::Friday},
    };
    for (const auto& c : cases) {
        const DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        // Rebuilding from bare ticks makes sure the fields below are computed and not remembered
        // from the constructor.
        const DateTime back(t.Ticks());
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.Millisecond(), c.ms);
        EXPECT_EQ(back.DayOfYear(), c.dayOfYear) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(back.DayOfWeek(), c.dow) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(back.Date(), DateTime(c.y, c.mo, c.d));
    }
}

TEST(DateTime_Calendar, EveryDayOfFourHundredYearsIsConsistent) {
    // Walk day by day across a full Gregorian cycle: fields must advance without gaps.
    DateTime t(1999, 12, 25);
    int y = 1999, m = 12, d = 25;
    // 400 years hold 400 * 365 + 97 = 146,097 days. Starting on December 25, the 10 extra days
    // carry the walk over one more year end, to January 3, 2400.
    for (int i = 0; i < 146097 + 10; ++i) {
        ASSERT_EQ(t.Year(), y);
        ASSERT_EQ(t.Month(), m);
        ASSERT_EQ(t.Day(), d);
        t = t.AddDays(1);
        // The expected date is counted by hand here, with no ticks involved, so it checks the
        // conversion independently. It does rely on DaysInMonth being right.
        if (++d > DateTime::DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
}

TEST(DateTime_Calendar, InvalidFieldsAreRefused) {
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29).has_value());
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1).has_value());
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1).has_value());
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24).has_value());
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29).has_value());
    eng::LogCapture cap;
    // The constructor can't report failure through an optional as FromParts does. It logs an error
    // and falls back to the minimum value, so callers with unchecked fields should use FromParts.
    EXPECT_EQ(DateTime(2024, 4, 31), DateTime::MinValue());
    EXPECT_TRUE(cap.Contains("invalid fields", eng::LogLevel::Error));
}

TEST(DateTime_Arithmetic, AddsDifferencesAndClamps) {
    const DateTime t(2024, 1, 31, 10, 0, 0);
    // A day that the target month lacks becomes its last day: January 31 plus one month is
    // February 29 in 2024, and plus 13 months is February 28 in 2025.
    EXPECT_EQ(t.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
    EXPECT_EQ(t.AddMonths(13), DateTime(2025, 2, 28, 10, 0, 0));
    EXPECT_EQ(t.AddMonths(-2), DateTime(2023, 11, 30, 10, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(t.AddSeconds(0.5).Millisecond(), 500);
    // 1.25e-7 seconds are 1.25 ticks, which round to 1.
    EXPECT_EQ(t.AddSeconds(1.25e-7).Ticks() - t.Ticks(), 1);  // rounded to the nearest tick
    EXPECT_EQ(t.AddHours(-10), DateTime(2024, 1, 31));
    EXPECT_EQ(t.AddMinutes(90), DateTime(2024, 1, 31, 11, 30, 0));
    EXPECT_EQ(t.AddDays(1.5), DateTime(2024, 2, 1, 22, 0, 0));
    const TimeSpan diff = DateTime(2024, 3, 1) - DateTime(2024, 2, 1);
    EXPECT_EQ(diff.Days(), 29);
    EXPECT_LT(DateTime(2024, 2, 1), DateTime(2024, 3, 1));
    EXPECT_EQ(DateTime(2024, 2, 1) + TimeSpan::FromDays(29), DateTime(2024, 3, 1));

    // Out of range: clamped, never wrapped.
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // The plain sum would overflow a signed 64-bit integer, so the limit has to be applied without
    // first computing it.
    EXPECT_EQ(DateTime::MaxValue().AddTicks(INT64_MAX), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddTicks(INT64_MIN), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddMonths(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddMonths(-1), DateTime::MinValue());
    // 1e300 seconds don't fit into 64-bit ticks at all, and converting such a double to an integer
    // is undefined in C++, so the clamp has to come before the conversion.
    EXPECT_EQ(DateTime::MinValue().AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime(-5), DateTime::MinValue());
}

TEST(DateTime_Unix, MillisecondsBothWays) {
    EXPECT_EQ(DateTime(1970, 1, 1).ToUnixMilliseconds(), 0);
    EXPECT_EQ(DateTime(2024, 5, 1, 10, 20, 30, 123).ToUnixMilliseconds(), 1714558830123);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1714558830123), DateTime(2024, 5, 1, 10, 20, 30, 123));
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1714558830123).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixSeconds(86400), DateTime(1970, 1, 2));
    // This is half a millisecond before the epoch, -0.5, which floors to -1. Truncation would give
    // 0 and place it on the epoch itself.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999).AddTicks(5000).ToUnixMilliseconds(), -1);  // floors
    // Milliseconds times 10,000 would overflow here, so the result is clamped as in the arithmetic
    // above.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MIN), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MAX), DateTime::MaxValue());
}

TEST(DateTime_Text, InvariantFormBothWays) {
    EXPECT_EQ(DateTime().ToString(), "01/01/0001 00:00:00");
    // The month comes first, and the fraction is cut off, not rounded: 7.999 seconds print as 07.
    EXPECT_EQ(DateTime(2024, 5, 1, 9, 5, 7, 999).ToString(), "05/01/2024 09:05:07");
    EXPECT_EQ(DateTime(2024, 12, 31, 23, 59, 59).ToString(), "12/31/2024 23:59:59");

    // Month, day and hour may have one digit or two, but not three, and the year needs four.
    // Blanks at either end and a missing time are refused.
    const std::vector<ParseCase> cases = {
        {"05/01/2024 09:05:07", DateTime(2024, 5, 1, 9, 5, 7)},
        {"1/2/2024 3:04:05", DateTime(2024, 1, 2, 3, 4, 5)},
        {"01/01/0001 00:00:00", DateTime::MinValue()},
        {"12/31/9999 23:59:59", DateTime(9999, 12, 31, 23, 59, 59)},
        {"02/29/2023 00:00:00", std::nullopt},  // no such day
        {"13/01/2024 00:00:00", std::nullopt},
        {"01/01/2024 24:00:00", std::nullopt},
        {"01/01/24 00:00:00", std::nullopt},  // two-digit year
        {"2024-01-01 00:00:00", std::nullopt},
        {"01/01/2024 00:00:00 ", std::nullopt},
        {" 01/01/2024 00:00:00", std::nullopt},
        {"01/01/2024", std::nullopt},
        {"001/01/2024 00:00:00", std::nullopt},
        {"", std::nullopt},
    };
    ExpectParses(cases, [](std::string_view t) { return DateTime::Parse(t); });
    // Whole seconds on purpose: the text form has no fraction, so a value with milliseconds would
    // not come back equal.
    const DateTime t(2031, 7, 4, 18, 45, 1);
    // The text doesn't say which kind of time it is, so the caller's choice is put on the result.
    EXPECT_EQ(DateTime::Parse(t.ToString(), DateTimeKind::Utc)->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(*DateTime::Parse(t.ToString()), t);
}

TEST(DateTime_Text, CustomPatterns) {
    const DateTime t(2024, 3, 7, 5, 6, 9, 45, DateTimeKind::Utc);
    EXPECT_EQ(t.Format("yyyy-MM-dd"), "2024-03-07");
    EXPECT_EQ(t.Format("yyyy-MM-dd HH:mm:ss"), "2024-03-07 05:06:09");
    // A single letter prints the number without a leading zero; doubled letters pad to two digits.
    EXPECT_EQ(t.Format("d/M/yy H:m:s"), "7/3/24 5:6:9");
    EXPECT_EQ(t.Format("HH:mm:ss.fff"), "05:06:09.045");
    // Quotes and a backslash turn pattern letters into plain text, so the first yyyy and the d are
    // printed as they stand.
    EXPECT_EQ(t.Format("'yyyy' \\d yyyy"), "yyyy d 2024");
    EXPECT_EQ(t.Format("yyyy-MM-dd HH:mm:sszzz"), "2024-03-07 05:06:09+00:00");
    // Both parts carry the minus sign because they are added up: -5 h and -30 min make -5:30.
    // 05:06:09 less 5:30 is 23:36:09 on the day before.
    eng::WallClock::SetZoneOffset(TimeSpan(-5, -30, 0));
    EXPECT_EQ(t.ToLocalTime().Format("yyyy-MM-dd HH:mm:sszzz"), "2024-03-06 23:36:09-05:30");
    eng::WallClock::ResetZoneOffset();
}

TEST(DateTime_Text, OffsetFormRoundTrips) {
    eng::WallClock::SetZoneOffset(TimeSpan(7, 0, 0));
    const DateTime utc(2024, 5, 1, 3, 20, 30, 0, DateTimeKind::Utc);
    const std::string text = utc.ToLocalTime().Format("yyyy-MM-dd HH:mm:sszzz");
    EXPECT_EQ(text, "2024-05-01 10:20:30+07:00");
    // The zone goes back to the system's before parsing, so the offset can come from nowhere but
    // the text.
    eng::WallClock::ResetZoneOffset();
    TimeSpan offset;
    const auto back = DateTime::ParseWithOffset(text, &offset);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, utc);
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(offset, TimeSpan(7, 0, 0));

    // The offset is subtracted to reach UTC: 00:30 at -05:30 is 06:00. Midnight of the first day
    // at +01:00 would lie an hour before the minimum, and is refused where arithmetic would clamp.
    // The offset must be Z or have a colon.
    const std::vector<ParseCase> cases = {
        {"2024-05-01 10:20:30+00:00", DateTime(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T10:20:30Z", DateTime(2024, 5, 1, 10, 20, 30)},
        {"2024-01-01 00:30:00-05:30", DateTime(2024, 1, 1, 6, 0, 0)},
        {"0001-01-01 00:00:00+01:00", std::nullopt},  // before the first instant
        {"2024-05-01 10:20:30", std::nullopt},
        {"2024-5-01 10:20:30+00:00", std::nullopt},
        {"2024-05-01 10:20:30+0700", std::nullopt},
        {"2024-02-30 10:20:30+00:00", std::nullopt},
        {"2024-05-01 10:20:30+07:00 ", std::nullopt},
    };
    ExpectParses(cases, [](std::string_view t) { return DateTime::ParseWithOffset(t); });
}

TEST(TimeSpan_Parts, TruncateTowardZeroAndTotals) {
    // -1.5 hours split into -1 hour and -30 minutes. Rounding down would give -2 hours and +30
    // minutes instead.
    const TimeSpan s = TimeSpan::FromHours(-1.5);
    EXPECT_EQ(s.Hours(), -1);
    EXPECT_EQ(s.Minutes(), -30);
    EXPECT_DOUBLE_EQ(s.TotalMinutes(), -90);
    const TimeSpan t(1, 2, 3, 4, 5);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Minutes(), 3);
    EXPECT_EQ(t.Seconds(), 4);
    EXPECT_EQ(t.Milliseconds(), 5);
    // 86,400 + 7,200 + 180 + 4 seconds and 5 milliseconds.
    EXPECT_NEAR(t.TotalSeconds(), 93784.005, 1e-9);
    EXPECT_NEAR(TimeSpan::FromMilliseconds(1500).TotalSeconds(), 1.5, 1e-12);
    EXPECT_EQ(TimeSpan::FromSeconds(59.9).Seconds(), 59);
    EXPECT_EQ((TimeSpan::FromMinutes(1) - TimeSpan::FromSeconds(90)).TotalSeconds(), -30);
    EXPECT_EQ(-TimeSpan::FromSeconds(2), TimeSpan::FromSeconds(-2));
    EXPECT_EQ(TimeSpan::FromSeconds(-2).Duration(), TimeSpan::FromSeconds(2));
    EXPECT_LT(TimeSpan::FromSeconds(1), TimeSpan::FromSeconds(2));
    // Sums stop at the 64-bit limits instead of wrapping.
    EXPECT_EQ(TimeSpan(INT64_MAX) + TimeSpan(1), TimeSpan(INT64_MAX));
    // The lowest 64-bit value has no positive counterpart, so its negation is pinned to the
    // highest.
    EXPECT_EQ(-TimeSpan(INT64_MIN), TimeSpan(INT64_MAX));
    EXPECT_EQ(TimeSpan::FromDays(1e300).ticks, INT64_MAX);
    // Not-a-number has no order and would slip through a simple range check, so it needs its own
    // result, zero.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).ticks, 0);
}

class WallClockTest : public ::testing::Test {
protected:
    // Runs even when an assertion ends the test early, so a fixed clock or zone can't leak into
    // later tests.
    void TearDown() override {
        eng::WallClock::ResetSource();
        eng::WallClock::ResetZoneOffset();
    }
};

TEST_F(WallClockTest, InjectedSourceAndZoneOffset) {
    const int64_t fixed = DateTime(2024, 6, 30, 22, 15, 0).Ticks();
    eng::WallClock::SetSource([fixed] { return fixed; });
    eng::WallClock::SetZoneOffset(TimeSpan(7, 0, 0));
    EXPECT_EQ(eng::WallClock::UtcNow(), DateTime(2024, 6, 30, 22, 15, 0));
    EXPECT_EQ(eng::WallClock::UtcNow().Kind(), DateTimeKind::Utc);
    // 22:15 plus 7 hours is 05:15 on the next day, so the local date is July 1 while UtcToday is
    // still June 30.
    EXPECT_EQ(eng::WallClock::LocalNow(), DateTime(2024, 7, 1, 5, 15, 0));
    EXPECT_EQ(eng::WallClock::LocalNow().Kind(), DateTimeKind::Local);
    EXPECT_EQ(eng::WallClock::UtcToday(), DateTime(2024, 6, 30));
    EXPECT_EQ(eng::WallClock::ZoneOffset(), TimeSpan(7, 0, 0));
    EXPECT_EQ(eng::WallClock::UtcNow().ToLocalTime().ToUniversalTime(), eng::WallClock::UtcNow());
}

TEST_F(WallClockTest, DefaultsFollowTheSystem) {
    const int64_t before = DateTime(2024, 1, 1).Ticks();
    EXPECT_GT(eng::WallClock::UtcNow().Ticks(), before);
    const TimeSpan off = eng::WallClock::ZoneOffset();
    // Real time zones reach at most 14 hours from UTC, so this holds on a machine in any zone.
    EXPECT_LE(off.Duration(), TimeSpan(14, 0, 0));
    // Five ticks is an instant in the year 1, so the last check can pass only if ResetSource
    // really brought the system clock back.
    eng::WallClock::SetSource([] { return int64_t{5}; });
    eng::WallClock::ResetSource();
    EXPECT_GT(eng::WallClock::UtcNow().Ticks(), before);
}

TEST_F(WallClockTest, SystemOffsetFollowsTheZoneAndDaylightSaving) {
    const char* old = std::getenv("TZ");
    // Copied because the setenv calls below may invalidate the pointer from getenv. After this,
    // old serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    // POSIX zone strings count hours west of Greenwich, the opposite sign of ours: EST5 is -5 and
    // XYZ-7 is +7. The rule part starts daylight time on the second Sunday of March and ends it on
    // the first Sunday of November, so July is at -4.
    EXPECT_EQ(eng::WallClock::ZoneOffsetAt(DateTime(2024, 1, 15).Ticks()), TimeSpan(-5, 0, 0));
    EXPECT_EQ(eng::WallClock::ZoneOffsetAt(DateTime(2024, 7, 15).Ticks()), TimeSpan(-4, 0, 0));
    ::setenv("TZ", "XYZ-7", 1);
    EXPECT_EQ(eng::WallClock::ZoneOffsetAt(DateTime(2024, 7, 15).Ticks()), TimeSpan(7, 0, 0));
    eng::WallClock::SetZoneOffset(TimeSpan(1, 0, 0));  // a fixed offset wins over the system's
    EXPECT_EQ(eng::WallClock::ZoneOffsetAt(DateTime(2024, 7, 15).Ticks()), TimeSpan(1, 0, 0));
    // A variable that was not set must be removed again, since an empty TZ is not the same as
    // none.
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
}

TEST_F(WallClockTest, ReadsFromWorkerThreadsWhileTheSourceChanges) {
    std::atomic<bool> stop{false};
    // Atomic because the four readers may add to it at the same time.
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            // Sources in this test return 1 to 2000 or the system time, so a value of zero or
            // below can't come from a proper call.
            while (!stop.load())
                if (eng::WallClock::UtcNow().Ticks() <= 0) ++bad;
        });
    // Each source reads an object that dies right after the source is replaced, as a test clock
    // that resets the source in its destructor does; a late call would read freed memory.
    for (int i = 1; i <= 2000; ++i) {
        // SetSource and ResetSource must not return while a reader is still inside the old source;
        // the release of owner below depends on it.
        auto owner = std::make_unique<int64_t>(i);
        eng::WallClock::SetSource([p = owner.get()] { return *p; });
        // Every third round leaves the source by way of ResetSource, so both ways of replacing it
        // are covered.
        if (i % 3 == 0) eng::WallClock::ResetSource();
        else eng::WallClock::SetSource([] { return int64_t{1}; });
        owner.reset();
    }
    // Has to come before the joins, as the readers loop until they see it. The count is read after
    // the joins, when it can no longer change.
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
