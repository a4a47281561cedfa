// The session's timed materials against an injected clock: whole ad-free hours and
// unlimited-energy seconds taken across hour and day boundaries with the part-unit carried over,
// the pivots deleted once used up, the remaining ad-free seconds, the countdowns on unscaled
// frame time, the banner decision and the no-ads bundle timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/time.hpp"
#include "player/session/game_ads.hpp"
#include "ui_framework/helpers/time_utils.hpp"
#include "session_fixture.hpp"

namespace {

using sessiontest::kHour;
using sessiontest::kSecond;
using sessiontest::kStartTicks;

// Checks how elapsed time is turned into spent material. A check compares `now` with a pivot kept
// in the preferences, takes the whole units passed from the material and moves the pivot on by the
// same units. Tests set amount, pivot and `now`, run the check directly or through frames, and
// read amount and pivot again. Two clocks are involved: `now` measures what is used up, while
// unscaled frame time decides when a check runs.
constexpr int64_t kMinute = eng::TimeSpan::TicksPerMinute;
constexpr int64_t kDay = eng::TimeSpan::TicksPerDay;
// Both keys must match the session's spelling exactly, underscore included, or the pivots set here
// would never be read.
constexpr const char* kNoAdsKey = "ThoiGianCheckAds0";
constexpr const char* kUnlimitedKey = "ThoiGianCheckTheLucUnlimit_0";
/// 2024-03-05 00:00:00 UTC, the start day's midnight.
constexpr int64_t kMidnight = kStartTicks - kStartTicks % kDay;

class GameClientTimersTest : public sessiontest::SessionTest {
protected:
    // The record is installed right after the shared set-up, because the tests and helpers here
    // work on Record() directly.
    void SetUp() override {
        SessionTest::SetUp();
        DefaultRecord();
    }
    void TearDown() override {
        ConfigManager::remoteConfig = nullptr;  // installed by hand, so not part of the shared reset
        SessionTest::TearDown();
    }
    // Sets an exact amount instead of adding to it, which the tables of cases need because they
    // reuse one record.
    void SetMaterial(const std::string& name, int64_t amount) {
        if (MaterialData* m = UserInfoUtils::GetCurrentMaterial(Record(), name)) m->Num = amount;
        else UserInfoUtils::AddMaterial(Record(), name, amount);
    }
    // Records every banner request as "banner on" / "banner off".
    void RecordBanner() {
        // Writing to the journal lets a test count repeated requests and not just see the latest
        // state.
        GameAds::setBanner = [this](bool show) { j.push_back(show ? "banner on" : "banner off"); };
    }
};

TEST_F(GameClientTimersTest, AdFreeHoursAreTakenWholeAcrossHourAndDayBoundaries) {
    struct Case {
        const char* name;
        int64_t hours, pivot, now;
        int64_t left, pivotAfter;
    };
    const int64_t h = kHour;
    for (const Case& c : {
             // Two whole hours fit into 2 h 59 min: 5 becomes 3 and the pivot moves 2 h, keeping
             // 59 min for later. Elapsed time counts, not the hour or date shown: 22:30 to 00:29
             // is 119 min, so one hour goes and the pivot becomes 23:30. Three days take 72 of
             // 100, leaving 28. With 2 hours left and 5 passed, the amount stops at 0 while the
             // pivot still moves all 5.
             Case{"2 h 59 min", 5, kStartTicks, kStartTicks + 2 * h + 59 * kMinute, 3, kStartTicks + 2 * h},
             Case{"a second over midnight is no hour", 5, kMidnight - kSecond, kMidnight + kSecond, 5, kMidnight - kSecond},
             Case{"22:30 to 00:29 next day", 5, kMidnight - 90 * kMinute, kMidnight + 29 * kMinute, 4,
                  kMidnight - 30 * kMinute},
             Case{"three days", 100, kMidnight, kMidnight + 3 * kDay + 1, 28, kMidnight + 3 * kDay},
             Case{"more hours than left", 2, kStartTicks, kStartTicks + 5 * h, 0, kStartTicks + 5 * h},
         }) {
        SCOPED_TRACE(c.name);
        SetMaterial("NoAds", c.hours);
        eng::Prefs::SetLong(kNoAdsKey, c.pivot);
        now = c.now;
        Session()->CheckUpdateNoAds();
        EXPECT_EQ(Material("NoAds"), c.left);
        EXPECT_EQ(eng::Prefs::GetLong(kNoAdsKey), c.pivotAfter);
    }
}

TEST_F(GameClientTimersTest, AdFreeChecksCarryThePartHourAndDeleteThePivotWhenUsedUp) {
    SetMaterial("NoAds", 2);
    Observer("View");
    Session()->CheckUpdateNoAds();  // no pivot: a new hour starts now
    EXPECT_EQ(eng::Prefs::GetLong(kNoAdsKey), kStartTicks);
    // Starting the pivot takes nothing, so observers are not told; the broadcast comes only with a
    // changed amount.
    EXPECT_EQ(Count("View:sync"), 0u);
    // 90 minutes take one hour and leave the pivot 30 minutes behind `now`.
    now += 90 * kMinute;
    Session()->CheckUpdateNoAds();
    EXPECT_EQ(Material("NoAds"), 1);
    EXPECT_EQ(Count("View:sync"), 1u);
    now += 30 * kMinute;  // the half hour carried over completes the second hour
    Session()->CheckUpdateNoAds();
    EXPECT_EQ(Material("NoAds"), 0);
    // Taking the last hour leaves the pivot in place. Only the next check, which finds nothing
    // left, deletes it.
    EXPECT_TRUE(eng::Prefs::HasKey(kNoAdsKey));
    Session()->CheckUpdateNoAds();
    EXPECT_FALSE(eng::Prefs::HasKey(kNoAdsKey));
}

TEST_F(GameClientTimersTest, UnlimitedEnergySecondsAreTakenWholeAndThePivotGoesOnceUsedUp) {
    SetMaterial("TheLucUnlimit", 100);
    eng::Prefs::SetLong(kUnlimitedKey, kMidnight - kSecond / 2);
    now = kMidnight + kSecond;  // 1.5 s, over midnight
    Session()->CheckUpdateUnlimitedTheLuc();
    // Of the 1.5 s passed, one whole second is taken. The pivot moves from half a second before
    // midnight to half a second after it, so the rest is not lost.
    EXPECT_EQ(Material("TheLucUnlimit"), 99);
    EXPECT_EQ(eng::Prefs::GetLong(kUnlimitedKey), kMidnight + kSecond / 2);
    // 250.5 s have passed since the pivot but only 99 are left, so the amount stops at 0 and does
    // not go negative.
    now += 250 * kSecond;
    Session()->CheckUpdateUnlimitedTheLuc();
    EXPECT_EQ(Material("TheLucUnlimit"), 0);
    EXPECT_TRUE(eng::Prefs::HasKey(kUnlimitedKey));
    Session()->CheckUpdateUnlimitedTheLuc();
    EXPECT_FALSE(eng::Prefs::HasKey(kUnlimitedKey));
}

TEST_F(GameClientTimersTest, ADamagedPivotStartsAgainNow) {
    SetMaterial("NoAds", 3);
    // A negative pivot cannot be a stored time. Counting from it would use up all three hours at
    // once, so the hour starts again at `now`.
    eng::Prefs::SetLong(kNoAdsKey, -5);
    // Has to exist before the check, which must log exactly one line about the bad pivot.
    eng::LogCapture log;
    Session()->CheckUpdateNoAds();
    EXPECT_EQ(Material("NoAds"), 3);
    EXPECT_EQ(eng::Prefs::GetLong(kNoAdsKey), kStartTicks);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(GameClientTimersTest, RemainingAdFreeSecondsCountFromTheStartKeptSinceThePivot) {
    EXPECT_EQ(Session()->GetSecondRemainNoAds(), 0);
    SetMaterial("NoAds", 2);
    eng::Prefs::SetLong(kNoAdsKey, kStartTicks - 30 * kMinute);
    // Two hours are 7200 s and 1800 s have passed since the pivot, so 5400 remain.
    EXPECT_EQ(Session()->GetSecondRemainNoAds(), 2 * 3600 - 1800);
    EXPECT_FALSE(eng::Prefs::HasKey(kNoAdsKey)) << "the start moved into the counter";
    // The counter holds ticks counted from TimeUtils::kPivotTicks, not the absolute ticks kept
    // under the preference key.
    EXPECT_EQ(UserInfoUtils::GetGamerCounter(Record(), "TimeNoAd", 0),
              kStartTicks - 30 * kMinute - TimeUtils::kPivotTicks);
    // 40 minutes and half a second have now passed. The elapsed time is cut to 2400 whole seconds,
    // so 4800 remain rather than 4799.
    now += 10 * kMinute + kSecond / 2;
    EXPECT_EQ(Session()->GetSecondRemainNoAds(), 2 * 3600 - 2400);
    // Three more hours turn 4800 into -6000.
    now += 3 * kHour;
    EXPECT_EQ(Session()->GetSecondRemainNoAds(), 2 * 3600 - 2400 - 3 * 3600) << "overdue time is negative";
    // Without hours the answer is 0, however far the kept start lies in the past.
    SetMaterial("NoAds", 0);
    EXPECT_EQ(Session()->GetSecondRemainNoAds(), 0);
}

TEST_F(GameClientTimersTest, BannerShowsOnlyPastTheInterstitialLevelAfterTheFirstBundleOffer) {
    struct Case {
        const char* name;
        bool logon;
        int32_t level;
        int64_t offers, noAds;
        bool show;
    };
    RecordBanner();
    // The first case meets all conditions, and each later one breaks exactly one of them. Level 10
    // passes and 9 does not, so the level limit is inclusive.
    for (const Case& c : {Case{"all hold", true, 10, 1, 0, true}, Case{"not logged on", false, 10, 1, 0, false},
                          Case{"below the level", true, 9, 1, 0, false}, Case{"never offered", true, 12, 0, 0, false},
                          Case{"ad-free hours", true, 12, 1, 3, false}}) {
        SCOPED_TRACE(c.name);
        j.clear();
        Session()->IsLogon = c.logon;
        Record()->Progress->CurLevel = c.level;
        UserInfoUtils::SetGamerCounter(Record(), "ShowAdBundle", c.offers);
        // Clears the kept start, so the result depends on the values of this case alone.
        UserInfoUtils::SetGamerCounter(Record(), "TimeNoAd", 0);
        SetMaterial("NoAds", c.noAds);
        Session()->CheckShowBanner();
        EXPECT_EQ(j, (testsupport::Journal{c.show ? "banner on" : "banner off"}));
    }
    ConfigManager::remoteConfig = [] {
        ConfigManager::RemoteAdValues values;
        values.LevelShowInterAds = 20;
        return values;
    };
    j.clear();
    Record()->Progress->CurLevel = 12;
    Session()->CheckShowBanner();
    EXPECT_EQ(j, (testsupport::Journal{"banner off"})) << "the level gate is the remote one";
}

TEST_F(GameClientTimersTest, CountdownsRunOnUnscaledFrameTimeAndEveryCheckRunsOnTheFirstFrame) {
    RecordBanner();
    Session()->IsLogon = true;
    SetMaterial("TheLucUnlimit", 10);
    eng::Time::SetTimeScale(0);  // a paused game still consumes its timed materials
    Step(0.25);
    EXPECT_EQ(j, (testsupport::Journal{"banner off"}));
    EXPECT_EQ(eng::Prefs::GetLong(kUnlimitedKey), kStartTicks) << "the first frame started the pivot";
    // Only the injected clock moves here; no check runs until frames have counted down.
    now += 3 * kSecond;
    // Four frames of 0.25 s use up the countdown exactly, yet the check waits for the frame after
    // them, so the amount is still 10.
    Steps(4, 0.25);  // 1 s counts down
    EXPECT_EQ(Count("banner off"), 1u);
    EXPECT_EQ(Material("TheLucUnlimit"), 10);
    Step(0.25);
    EXPECT_EQ(Count("banner off"), 2u);
    // The late check takes all 3 s of the injected clock at once, 10 to 7, although only 1.25 s of
    // frame time went by.
    EXPECT_EQ(Material("TheLucUnlimit"), 7);
}

TEST_F(GameClientTimersTest, BundleOfferSetsTheNextDayFromRegistration) {
    ConfigManager::OtherConfig.TimeShowAdBundle = std::vector<int32_t>{1, 2};
    Record()->Gamer->RegisterTime = eng::DateTime(kStartTicks - 10 * kDay - 5 * kHour, eng::DateTimeKind::Utc);
    EXPECT_TRUE(Session()->CheckShowNoAdBunle()) << "one day after registration";
    Session()->OnShowNoAdBundle();
    EXPECT_EQ(UserInfoUtils::GetGamerCounter(Record(), "ShowAdBundle", 0), 1);
    // Day 13 counts from registration, which lies 10 days and 5 hours back, so the next offer
    // falls 2 days and 19 hours from now.
    EXPECT_EQ(UserInfoUtils::GetGamerCounter(Record(), "DayShowNoAd", 0), 13);
    EXPECT_EQ(UserInfoUtils::GetDailyCounter(Record(), "ShowAdToday", 0), 1);
    EXPECT_EQ(Count("save"), 1u);
    EXPECT_FLOAT_EQ(Session()->timeCheckShowBanner, 5);
    const int64_t next = kStartTicks + 2 * kDay + 19 * kHour;
    EXPECT_EQ(Session()->GetTimeCanShowNoAdBundle().Ticks(), next);
    // One tick early is refused and the exact tick is accepted, so the limit is inclusive.
    now = next - 1;
    EXPECT_FALSE(Session()->CheckShowNoAdBunle());
    now = next;
    EXPECT_TRUE(Session()->CheckShowNoAdBunle());
}

TEST_F(GameClientTimersTest, BundleTimeIsNowWithoutAnAccountPart) {
    // Without an account part there is no registration time to count from, so the current time is
    // returned and the offer is due at once.
    Record()->Gamer = nullptr;
    EXPECT_EQ(Session()->GetTimeCanShowNoAdBundle().Ticks(), kStartTicks);
    EXPECT_TRUE(Session()->CheckShowNoAdBunle());
}

}  // namespace
