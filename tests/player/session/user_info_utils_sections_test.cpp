// Record helpers: the per-player and per-day counters and the client's CustomData sections,
// several of which are JSON text inside a JSON string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../session/session_fixture.hpp"
#include "player/session/user_info_utils.hpp"

namespace {

using sessiontest::kHour;
using sessiontest::kStartTicks;
using U = UserInfoUtils;

// Each test runs helpers on the default record and compares the resulting CustomData as exact JSON
// text, so member names, order and number forms all count. Reading is not passive: a getter that
// finds its section missing creates it, and for the sections kept as JSON text it also saves the
// record. DefaultRecord has to come first, because it installs the record that Custom() reads and
// clears the journal in which saves are counted.
class SectionsTest : public sessiontest::SessionTest {
protected:
    // Returns a reference into the live record, so tests also plant odd values through it. The
    // dereference relies on the session holding a record, since the helper answers null for a null
    // one.
    eng::Json& Custom() { return *U::EnsureHaveCustomData(Record()); }
    // The custom data written as text, for exact comparisons.
    std::string CustomText() { return eng::DumpJson(Custom()); }
    // S2 is entered before S1 on purpose: sorted order and configuration order then differ, and
    // the story test can tell which one the helper follows.
    void Configure() {
        ConfigManager::DailyGiftConfigs["day_1"] = DailyGiftConfig{"Gift1", {}};
        ConfigManager::DailyGiftConfigs["day_2"] = DailyGiftConfig{"Gift2", {}};
        ConfigManager::StoryConfigs["S2"] = StoryConfig{"S2", 0, 5, {"a", "b", "c"}, {}};
        ConfigManager::StoryConfigs["S1"] = StoryConfig{"S1", 0, 1, {"a", "b"}, {}};
    }
};

TEST_F(SectionsTest, GamerCountersAreCreatedReadLenientlyAndIncremented) {
    UserInfo* u = DefaultRecord();
    // The default 4 is handed back but not stored; just the empty section appears. The two
    // increments below then start from 4 and store 4 + 1 + 1 = 6.
    EXPECT_EQ(U::GetGamerCounter(u, "ShowAdBundle", 4), 4);
    EXPECT_EQ(CustomText(), R"({"Counter":{}})");
    U::IncGamerCounter(u, "ShowAdBundle", 1, 4);
    U::IncGamerCounter(u, "ShowAdBundle", 1, 4);
    // This value fits in int64_t but lies far above 2^53, where neighbouring doubles are 1024
    // apart. The exact digits in the text show that it never passes through a double.
    U::SetGamerCounter(u, "TimeNoAd", 6'400'000'000'000'000'123);
    EXPECT_EQ(CustomText(), R"({"Counter":{"ShowAdBundle":6,"TimeNoAd":6400000000000000123}})");
    Custom()["Counter"]["DayShowNoAd"] = "13";  // as a server might send it
    EXPECT_EQ(U::GetGamerCounter(u, "DayShowNoAd", 0), 13);
    Custom()["Counter"] = "broken";  // a section of another kind starts again
    EXPECT_EQ(U::GetGamerCounter(u, "ShowAdBundle", 0), 0);
    EXPECT_EQ(CustomText(), R"({"Counter":{}})");
}

TEST_F(SectionsTest, DailyCountersResetOnANewUtcDay) {
    UserInfo* u = DefaultRecord();  // 5 March 2024: day 65
    EXPECT_EQ(U::IncDailyCounter(u, "ShowAdToday", 1, 0), 1);
    EXPECT_EQ(U::IncDailyCounter(u, "ShowAdToday", 1, 0), 2);
    // A name not seen before starts from the given default, so 10 + 5 stores 15.
    EXPECT_EQ(U::IncDailyCounter(u, "Other", 5, 10), 15);
    EXPECT_EQ(CustomText(), R"({"DailyCounters":{"LastDay":65,"Counters":{"ShowAdToday":2,"Other":15}}})");

    // From 06:07 only 18 hours are needed to pass midnight, which shows that the reset follows the
    // calendar day and not 24 elapsed hours.
    now += 18 * kHour;  // 6 March, 00:07 UTC
    EXPECT_EQ(U::GetDailyCounter(u, "Other", 7), 0);  // reset to 0, the name kept
    EXPECT_EQ(CustomText(), R"({"DailyCounters":{"LastDay":66,"Counters":{"ShowAdToday":0,"Other":0}}})");
    EXPECT_EQ(U::IncDailyCounter(u, "ShowAdToday", 1, 0), 1);
    // The reset zeroes stored names, so "Other" ignored its default of 7 above, while a name that
    // was never stored still gets it.
    EXPECT_EQ(U::GetDailyCounter(u, "Missing", 7), 7);

    now += 365 * 24 * kHour;  // 6 March 2025 is day 65 again: it counts as the same day
    // The section last stored 66, so the matching day is planted by hand. In 2025, 31 + 28 + 6
    // gives 65. No year is stored, so the count of 1 from a year earlier survives.
    Custom()["DailyCounters"]["LastDay"] = 65;
    EXPECT_EQ(U::GetDailyCounter(u, "ShowAdToday", 0), 1);
}

TEST_F(SectionsTest, DailyGiftSectionIsJsonTextInsideAString) {
    Configure();
    UserInfo* u = DefaultRecord();
    const DailyGiftData made = U::EnsureHaveDailyGiftData(u);
    ASSERT_EQ(made.Datas.size(), 2u);
    EXPECT_EQ(made.Datas.begin()->first, "Gift1");  // keyed by code name, in configuration order
    ASSERT_TRUE(Custom()["DailyGiftData"].is_string());
    EXPECT_EQ(Custom()["DailyGiftData"].get<std::string>(),
              R"({"ResetTime":"01/01/0001 00:00:00","NeedReset":false,"Datas":{"Gift1":{"CodeName":"Gift1",)"
              R"("Claimed":false},"Gift2":{"CodeName":"Gift2","Claimed":false}}})");

    U::SaveClaimDailyGift(u, "Gift2");
    const DailyGiftData read = U::EnsureHaveDailyGiftData(u);
    EXPECT_FALSE(read.Datas.at("Gift1").Claimed);
    EXPECT_TRUE(read.Datas.at("Gift2").Claimed);
    // One save comes from creating the section and one from the claim; reading an existing section
    // adds none.
    EXPECT_EQ(Count("save"), 2u);

    Custom()["DailyGiftData"] = "{not json";  // unreadable text counts as absent
    // The section is rebuilt from the configuration, so the earlier claim of Gift2 is lost with
    // the unreadable text.
    EXPECT_FALSE(U::EnsureHaveDailyGiftData(u).Datas.at("Gift2").Claimed);
}

TEST_F(SectionsTest, StorySectionHasOneEntryPerChapterInConfigurationOrder) {
    Configure();
    UserInfo* u = DefaultRecord();
    const StoryData made = U::EnsureHaveStoryData(u);
    ASSERT_EQ(made.Datas.size(), 2u);
    EXPECT_EQ(made.Datas[0].StoryName, "S2");
    // Total is the number of short stories in the chapter's configuration: "a", "b" and "c" give
    // 3.
    EXPECT_EQ(made.Datas[0].Total, 3);
    EXPECT_EQ(Custom()["StoryDatas"].get<std::string>(),
              R"({"Datas":[{"StoryName":"S2","UnlockByGold":false,"ShortStoryCompletes":[],"Total":3,"SortPoint":0,)"
              R"("ClaimedReward":false},{"StoryName":"S1","UnlockByGold":false,"ShortStoryCompletes":[],"Total":2,)"
              R"("SortPoint":0,"ClaimedReward":false}]})");

    // The returned data is a copy; changes reach the record only through SaveStoryData.
    StoryData progress = made;
    progress.Datas[1].ShortStoryCompletes = {"a"};
    U::SaveStoryData(u, progress);
    EXPECT_EQ(U::EnsureHaveStoryData(u).Datas[1].Process(), 1);

    ConfigManager::StoryConfigs["S3"] = StoryConfig{"S3", 1, 9, {"x"}, {}};  // a new chapter ships
    // Two entries against three chapters makes the helper append S3 at the end, leaving the
    // progress of S1 at its old index.
    U::AddNewStory(u);
    const StoryData grown = U::EnsureHaveStoryData(u);
    ASSERT_EQ(grown.Datas.size(), 3u);
    EXPECT_EQ(grown.Datas[1].Process(), 1);
    EXPECT_EQ(grown.Datas[2].StoryName, "S3");
}

TEST_F(SectionsTest, AddNewStoryWithAsManyEntriesAsChaptersChangesNothing) {
    Configure();
    UserInfo* u = DefaultRecord();
    StoryData progress;
    // Neither name belongs to a configured chapter, yet two entries against two chapters count as
    // complete: the helper goes by the number of entries and does not compare names.
    progress.Datas.resize(2);
    progress.Datas[0].StoryName = "Old1";
    progress.Datas[1].StoryName = "Old2";
    U::SaveStoryData(u, progress);
    const std::string before = Custom()["StoryDatas"].get<std::string>();
    // Drops the save made by SaveStoryData, so the empty journal below speaks for AddNewStory
    // alone.
    j.clear();
    U::AddNewStory(u);
    EXPECT_EQ(Custom()["StoryDatas"].get<std::string>(), before);
    EXPECT_TRUE(j.empty());
}

TEST_F(SectionsTest, TutorialSectionStartsEmptyAndKeepsTheIds) {
    UserInfo* u = DefaultRecord();
    EXPECT_TRUE(U::GetTutorialData(u).CompleteIndexs.empty());
    EXPECT_EQ(Custom()["TutorialData"].get<std::string>(), R"({"CompleteIndexs":[]})");
    U::SaveTutorialData(u, U::TutorialData{{1, 5}});
    EXPECT_EQ(Custom()["TutorialData"].get<std::string>(), R"({"CompleteIndexs":[1,5]})");
    EXPECT_EQ(U::GetTutorialData(u).CompleteIndexs, (std::vector<int32_t>{1, 5}));
    // The first read created and saved the section, SaveTutorialData saved again, and the last
    // read found it present.
    EXPECT_EQ(Count("save"), 2u);
}

TEST_F(SectionsTest, ExtraLifeMembers) {
    UserInfo* u = DefaultRecord();
    EXPECT_FALSE(U::HasJoinExtraLife(u));
    EXPECT_EQ(U::GetLevelExtraLife(u), 0);
    // The two getters have written their defaults into the record.
    EXPECT_EQ(CustomText(), R"({"JoinExtraLife":false,"LevelExtraLife":0})");
    U::JoinExtraLife(u);
    U::SaveLevelExtraLife(u, 3);
    EXPECT_TRUE(U::HasJoinExtraLife(u));
    EXPECT_EQ(U::GetLevelExtraLife(u), 3);
    Custom()["LevelExtraLife"] = "abc";  // unreadable: the lenient reader's -1, no throw
    EXPECT_EQ(U::GetLevelExtraLife(u), -1);
}

TEST_F(SectionsTest, TreasureClimbMembersAreCreatedAndWrittenBackAsTicks) {
    UserInfo* u = DefaultRecord();
    // A section with one member: the read must keep Level and add the other two with 0.
    Custom()["TreasureClimb"] = eng::Json::parse(R"({"Level":2})");
    UserInfoUtils::TreasureClimbData climb = U::GetTreasureClimbData(u);
    EXPECT_EQ(climb.Level, 2);
    EXPECT_EQ(climb.PlayerCount, 0);
    EXPECT_EQ(CustomText(), R"({"TreasureClimb":{"Level":2,"JoinTime":0,"PlayerCount":0}})");
    climb.JoinTime = eng::DateTime(kStartTicks, eng::DateTimeKind::Utc);
    climb.PlayerCount = 40;
    U::UpdateTreasureClimbData(u, climb);
    EXPECT_EQ(CustomText(), R"({"TreasureClimb":{"Level":2,"JoinTime":638452156281234567,"PlayerCount":40}})");
    EXPECT_EQ(U::GetTreasureClimbData(u).JoinTime.Ticks(), kStartTicks);
}

TEST_F(SectionsTest, JackpotStreakLevelOnlyWhileTheClimbIsLive) {
    struct Case {
        int32_t level;
        int64_t joinedHoursAgo;
        int32_t players;
        int32_t expected;
    };
    // The climb lasts less than 24 hours: 23 is live, exactly 24 is over. With the configured
    // TreasureLevel of 5, level 4 still shows a floor and level 5 answers -1, as does a climb with
    // 0 players.
    const std::vector<Case> cases = {
        {2, 23, 10, 2}, {2, 25, 10, -1}, {5, 1, 10, -1}, {4, 1, 10, 4}, {2, 1, 0, -1}, {2, 24, 10, -1},
    };
    UserInfo* u = DefaultRecord();
    for (const Case& c : cases) {
        U::UpdateTreasureClimbData(
            u, {c.level, eng::DateTime(kStartTicks - c.joinedHoursAgo * kHour, eng::DateTimeKind::Utc), c.players});
        EXPECT_EQ(U::GetLevelJackpotStreak(u), c.expected)
            << "level " << c.level << ", " << c.joinedHoursAgo << " h ago, " << c.players << " players";
        // On the top floor the climb still runs (its prize is due); it just shows no floor.
        EXPECT_EQ(U::IsTreasureClimbLive(U::GetTreasureClimbData(u)), c.expected >= 0 || c.level == 5);
    }
}

TEST_F(SectionsTest, CustomDataOfAnotherKindStartsAgainAsAnObject) {
    UserInfo* u = DefaultRecord();
    // An array cannot take named members, so the helper replaces it and its two numbers are
    // dropped.
    u->CustomData = std::make_shared<eng::Json>(eng::Json::array({1, 2}));
    U::JoinExtraLife(u);
    EXPECT_EQ(CustomText(), R"({"JoinExtraLife":true})");
}

}  // namespace
