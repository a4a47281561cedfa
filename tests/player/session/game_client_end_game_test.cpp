// The end of a level in the session: the interstitial step after the end-of-level popup runs
// its action exactly once on every branch; a finished campaign level moves progress, the
// extra-life wins, the streak and a live treasure climb; a story win counts the short story and
// pays a completed chapter once; the climb's prize is paid once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/session_hooks.hpp"
#include "session_fixture.hpp"
#include "testsupport/not_yet_built.hpp"

namespace {

using sessiontest::kHour;
using sessiontest::kStartTicks;

constexpr int64_t kDay = eng::TimeSpan::TicksPerDay;

// Tests prepare the record, end a level through Session(), then compare the record and the journal
// `j`, to which the hooks installed here and in the tests add their entries in call order.
class GameClientEndGameTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        DefaultRecord();
        // Attached by hand so that the campaign tests can set and read streak fields without a
        // null check.
        Record()->WinStreak2 = std::make_shared<WinStreak2Data>();
        ConfigManager::remoteConfig = [] {
            ConfigManager::RemoteAdValues values;
            // Interstitials start at level 3, so the ads cases use level 2 for "too early" and 5
            // for "allowed".
            values.LevelShowInterAds = 3;
            return values;
        };
        SessionHooks::openTreasureClimb = [this] { j.push_back("climb popup"); };
    }
    void TearDown() override {
        ConfigManager::remoteConfig = nullptr;  // installed by hand, so not part of the shared reset
        SessionTest::TearDown();
    }
    /// An action that notes "action".
    std::function<void()> Action() {
        // Each run adds an entry, so comparing the whole journal shows a missing, a doubled and a
        // misplaced run alike.
        return [this] { j.push_back("action"); };
    }
    /// A live climb at `level` with `players`, joined an hour ago.
    void Climb(int32_t level, int32_t players, int64_t joinedAgo = kHour) {
        UserInfoUtils::TreasureClimbData climb;
        climb.Level = level;
        climb.PlayerCount = players;
        climb.JoinTime = eng::DateTime(kStartTicks - joinedAgo, eng::DateTimeKind::Utc);
        UserInfoUtils::UpdateTreasureClimbData(Record(), climb);
    }
    eng::LogCapture log_;  // the reward display is not part of these tests
};

// ---- After the end-of-level popup ----

struct AdsCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    int32_t level;      // campaign progress (the interstitial level is 3)
    int64_t noAds;      // ad-free hours
    bool ready;         // an interstitial is ready
    int64_t dayShowNoAd;  // day from which the bundle may be offered again
    bool popupOpen;     // a no-ads popup is already open
    int popupAnswer;    // -1: the offer never opens; 0 or 1: the popup closes with false / true
    // The complete expected sequence, so an extra entry fails the case just as a missing one does.
    testsupport::Journal journal;
};

// Adds the parameter to the fixture by inheriting from both classes, so each branch runs with a
// newly set up record and hooks.
class AfterPopupEndGameTest : public GameClientEndGameTest, public ::testing::WithParamInterface<AdsCase> {};

TEST_P(AfterPopupEndGameTest, RunsTheActionExactlyOnce) {
    const AdsCase& c = GetParam();
    Record()->Progress->CurLevel = c.level;
    if (c.noAds > 0) UserInfoUtils::AddMaterial(Record(), "NoAds", c.noAds);
    // Registration lies two days back, so a value of 0 makes the bundle due and 30 puts it off.
    UserInfoUtils::SetGamerCounter(Record(), "DayShowNoAd", c.dayShowNoAd);
    Record()->Gamer->RegisterTime = eng::DateTime(kStartTicks - 2 * kDay, eng::DateTimeKind::Utc);
    GameAds::isInterAdReady = [&c] { return c.ready; };
    SessionHooks::isNoAdsPopupOpen = [&c] { return c.popupOpen; };
    // Stays empty unless the popup hook is called, and so also tells the test below whether the
    // offer was opened.
    std::function<void(bool)> close;
    SessionHooks::openNoAdsPopup = [&](std::function<void(bool)> onClose) {
        j.push_back("no-ads popup");
        close = std::move(onClose);
    };
    // The interstitial reports its end twice, as a faulty facade might.
    GameAds::showInterAds = [this](GameAds::Action finish, const std::string& placement, GameAds::EndRequest) {
        j.push_back("inter " + placement);
        // Two calls on purpose: whoever passes `finish` on must make sure that the action still
        // runs just once.
        finish();
        finish();
    };
    Session()->OnAfterPopupEndGame(Action());
    // The popup's answer is given twice as well, so in the case answered with true both the offer
    // and the interstitial repeat their end and one "action" must come out.
    if (close) {
        close(c.popupAnswer == 1);
        close(c.popupAnswer == 1);
    }
    EXPECT_EQ(j, c.journal);
    // An offer is counted once however it was answered; the branches without one leave the counter
    // at 0.
    EXPECT_EQ(UserInfoUtils::GetGamerCounter(Record(), "ShowAdBundle", 0), c.popupAnswer >= 0 ? 1 : 0);
}

// The first three cases each fail one condition (level 2 is below 3, ad-free hours are left,
// nothing is ready) and go straight to the action. When the offer opens, "save" comes before the
// popup, so the offer is on record even if the game is closed while it shows. Closing it with true
// leads on to the interstitial, closing it with false skips that. A popup already open, or an
// offer put off to day 30, goes to the interstitial directly.
INSTANTIATE_TEST_SUITE_P(
    Branches, AfterPopupEndGameTest,
    ::testing::Values(
        AdsCase{"BelowTheInterstitialLevel", 2, 0, true, 0, false, -1, {"action"}},
        AdsCase{"AdFreeHours", 5, 3, true, 0, false, -1, {"action"}},
        AdsCase{"NoInterstitialReady", 5, 0, false, 0, false, -1, {"action"}},
        AdsCase{"BundleOfferedAndDeclined", 5, 0, true, 0, false, 1, {"save", "no-ads popup", "inter EndLevel", "action"}},
        AdsCase{"BundleOfferedAndClosedWithFalse", 5, 0, true, 0, false, 0, {"save", "no-ads popup", "action"}},
        AdsCase{"BundlePopupAlreadyOpen", 5, 0, true, 0, true, -1, {"inter EndLevel", "action"}},
        AdsCase{"BundleNotDueYet", 5, 0, true, 30, false, -1, {"inter EndLevel", "action"}}),
    [](const ::testing::TestParamInfo<AdsCase>& p) { return std::string(p.param.name); });

TEST_F(GameClientEndGameTest, ActionWaitsForTheInterstitialAndRunsWithoutHooksAtOnce) {
    Record()->Progress->CurLevel = 5;
    // Day 30 with a registration at the start time means that no bundle is due, so the call goes
    // straight to the interstitial.
    UserInfoUtils::SetGamerCounter(Record(), "DayShowNoAd", 30);
    Record()->Gamer->RegisterTime = eng::DateTime(kStartTicks, eng::DateTimeKind::Utc);
    GameAds::isInterAdReady = [] { return true; };
    GameAds::Action pending;
    GameAds::showInterAds = [&](GameAds::Action finish, const std::string&, GameAds::EndRequest) {
        // Keeps the end callback instead of calling it, as if the ad were still on screen. The
        // journal has to stay empty until the test calls it.
        pending = std::move(finish);
    };
    Session()->OnAfterPopupEndGame(Action());
    EXPECT_TRUE(j.empty());
    pending();
    EXPECT_EQ(j, (testsupport::Journal{"action"}));

    j.clear();
    GameAds::showInterAds = nullptr;  // no facade: the interstitial finishes at once
    SessionHooks::openNoAdsPopup = nullptr;
    UserInfoUtils::SetGamerCounter(Record(), "DayShowNoAd", 0);
    // Registered 30 days ago with the offer allowed from day 0: the bundle is now due, and the
    // check that follows proves it, so the next call really takes the offer branch.
    Record()->Gamer->RegisterTime = eng::DateTime(kStartTicks - 30 * kDay, eng::DateTimeKind::Utc);
    ASSERT_TRUE(Session()->CheckShowNoAdBunle());
    // Opened only now, so that the marker is counted for this one call and not for anything logged
    // earlier.
    eng::LogCapture log;
    Session()->OnAfterPopupEndGame(Action());  // the offer without its popup counts as declined
    EXPECT_EQ(j, (testsupport::Journal{"action"}));  // neither recorded nor saved: it was never shown
    EXPECT_EQ(UserInfoUtils::GetGamerCounter(Record(), "ShowAdBundle", 0), 0);
    EXPECT_EQ(UserInfoUtils::GetDailyCounter(Record(), "ShowAdToday", 0), 0);
    testsupport::ExpectMarkedOnce(log, "PopupNoAds (SessionHooks::openNoAdsPopup)");
}

// ---- Campaign ----

TEST_F(GameClientEndGameTest, CampaignWinMovesProgressExtraLifeAndStreak) {
    // The starting values all differ from one another (level 4, extra life 2, streak 0), so each
    // of the results 5, 3 and 1 can come only from its own counter.
    Record()->Progress->CurLevel = 4;
    UserInfoUtils::JoinExtraLife(Record());
    UserInfoUtils::SaveLevelExtraLife(Record(), 2);
    Record()->WinStreak2->StreakLevel = 0;
    // Registered before the level ends, so that the one sync the win sends to its observers is
    // counted.
    Observer("View");
    Session()->EndGame(true, GameClient::kModeCampaign);
    EXPECT_EQ(Record()->Progress->CurLevel, 5);
    EXPECT_EQ(UserInfoUtils::GetLevelExtraLife(Record()), 3);
    EXPECT_EQ(Record()->WinStreak2->StreakLevel, 1);
    EXPECT_EQ(Record()->WinStreak2->StartLevel, 5) << "the streak starts at the raised level";
    EXPECT_EQ(Count("View:sync"), 1u);
    EXPECT_EQ(Count("climb popup"), 0u) << "no climb joined";
}

TEST_F(GameClientEndGameTest, CampaignLossResetsExtraLifeAndDropsTheStreak) {
    Record()->Progress->CurLevel = 4;
    UserInfoUtils::JoinExtraLife(Record());
    UserInfoUtils::SaveLevelExtraLife(Record(), 2);
    // A loss does not clear the streak but drops it to the last reward level reached: with rewards
    // at 3, 5 and 10, a streak of 7 falls to 5.
    Record()->WinStreak2->StreakLevel = 7;
    Record()->WinStreak2->LevelRewards = {3, 5, 10};
    Session()->EndGame(false, GameClient::kModeCampaign);
    EXPECT_EQ(Record()->Progress->CurLevel, 4);
    EXPECT_EQ(UserInfoUtils::GetLevelExtraLife(Record()), 0);
    EXPECT_EQ(Record()->WinStreak2->StreakLevel, 5);
}

TEST_F(GameClientEndGameTest, ExtraLifeCountsOnlyWhenJoined) {
    // Same win as above without JoinExtraLife: the counter must not move from 0.
    Session()->EndGame(true, GameClient::kModeCampaign);
    EXPECT_EQ(UserInfoUtils::GetLevelExtraLife(Record()), 0);
}

TEST_F(GameClientEndGameTest, LossEndsALiveClimbAndAWinClimbsWithFewerPlayers) {
    Climb(2, 40);
    Session()->EndGame(false, GameClient::kModeCampaign);
    UserInfoUtils::TreasureClimbData climb = UserInfoUtils::GetTreasureClimbData(Record());
    EXPECT_EQ(climb.Level, 2);
    // A lost climb is marked by its player count of 0 while the level stays at 2. That is what
    // makes the streak query below return -1.
    EXPECT_EQ(climb.PlayerCount, 0);
    EXPECT_EQ(Count("climb popup"), 1u);
    EXPECT_EQ(UserInfoUtils::GetLevelJackpotStreak(Record()), -1) << "the climb is over";

    // How many players drop out is random, so the range is tried with five fixed seeds, which
    // keeps each run repeatable. From 100 players between 0 and 45 may leave.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        eng::Random::InitState(seed);
        // Needed in every round, because the loss above left no players and each win has already
        // moved the climb to level 3.
        Climb(2, 100);
        Session()->EndGame(true, GameClient::kModeCampaign);
        climb = UserInfoUtils::GetTreasureClimbData(Record());
        EXPECT_EQ(climb.Level, 3);
        EXPECT_GE(climb.PlayerCount, 55);
        EXPECT_LE(climb.PlayerCount, 100);
    }
}

TEST_F(GameClientEndGameTest, ClimbsThatAreNotLiveStayAsTheyAre) {
    struct Case {
        const char* name;
        int32_t level, players;
        int64_t joinedAgo;
    };
    // Each row breaks one condition for a live climb: level 5 is the top, kDay + 1 is a single
    // tick past the one-day limit, and 0 players means that it is already lost. A win must then
    // change neither level nor players.
    for (const Case& c : {Case{"top floor", 5, 30, kHour}, Case{"joined over a day ago", 2, 30, kDay + 1},
                          Case{"no players", 2, 0, kHour}}) {
        SCOPED_TRACE(c.name);
        Climb(c.level, c.players, c.joinedAgo);
        Session()->EndGame(true, GameClient::kModeCampaign);
        const UserInfoUtils::TreasureClimbData climb = UserInfoUtils::GetTreasureClimbData(Record());
        EXPECT_EQ(climb.Level, c.level);
        EXPECT_EQ(climb.PlayerCount, c.players);
    }
    // Counted over all three cases, since the journal is not cleared between them.
    EXPECT_EQ(Count("climb popup"), 0u);
}

TEST_F(GameClientEndGameTest, ClimbPrizeIsPaidOnceAtTheTopFloor) {
    std::vector<std::string> logs;
    SessionHooks::logEarnVirtualCurrency = [&](const std::string& currency, int64_t amount) {
        logs.push_back("earn " + currency + " " + std::to_string(amount));
    };
    SessionHooks::resourceSourceLog = [&](int32_t, const std::string& type, const std::string& id,
                                          const std::string& currency, int64_t amount) {
        logs.push_back(type + " " + id + " " + currency + " " + std::to_string(amount));
    };
    Climb(4, 8);
    // Level 4 is one floor short, so the claim leaves the gold at 100.
    Session()->ClaimTreasureClimb();
    EXPECT_EQ(UserInfoUtils::GetCurrentGold(Record()), 100) << "below the top floor";
    Climb(5, 8);
    Session()->ClaimTreasureClimb();
    EXPECT_EQ(UserInfoUtils::GetCurrentGold(Record()), 225);
    // Level 6, one above the top floor, is the mark for a prize already taken. The third claim
    // finds it and pays nothing.
    EXPECT_EQ(UserInfoUtils::GetTreasureClimbData(Record()).Level, 6);
    EXPECT_NE(SavedText().find("\"Level\":6"), std::string::npos) << "the save keeps the prize taken";
    Session()->ClaimTreasureClimb();
    EXPECT_EQ(UserInfoUtils::GetCurrentGold(Record()), 225);
    // One pair of entries for three claims: neither the early nor the repeated claim may log
    // income, and the earning is logged before its source.
    EXPECT_EQ(logs, (std::vector<std::string>{"earn Gold 125", "ClaimJackpotStreak Gold Gold 125"}));
}

// ---- Story ----

class StoryEndGameTest : public GameClientEndGameTest {
protected:
    void SetUp() override {
        GameClientEndGameTest::SetUp();
        StoryConfig config;
        config.StoryName = "S1";
        // The chapter counts as complete once both names are in the player's list of finished
        // short stories; only then are its rewards due.
        config.CheckList = {"S1_1", "S1_2"};
        config.Rewards = CardReward{{"Gold", 50}, {"AVA_Cara", 1}};
        ConfigManager::StoryConfigs["S1"] = config;
        // The hooks read the members when they are called, so a test moves to another chapter or
        // short story just by assigning `chapter` or `shortStory`.
        SessionHooks::storyChapterName = [this] { return chapter; };
        SessionHooks::shortStoryName = [this] { return shortStory; };
        SessionHooks::queueNewAvatar = [this](const CardReward& reward) {
            j.push_back("avatar popup " + std::to_string(reward.Amount("AVA_Cara")));
        };
        SessionHooks::logEarnVirtualCurrency = [this](const std::string& c, int64_t n) {
            j.push_back("earn " + c + " " + std::to_string(n));
        };
    }
    // Returns a copy of the first story entry as it is now, so it has to be fetched again after
    // each win. at(0) throws if the record has no entry.
    StoryData::Data Entry() { return UserInfoUtils::EnsureHaveStoryData(Record()).Datas.at(0); }
    void Win(const std::string& name) {
        // Set before EndGame, which learns from the hook and not from an argument which short
        // story was won.
        shortStory = name;
        Session()->EndGame(true, GameClient::kModeStory);
    }

    std::string chapter = "S1";
    std::string shortStory;
};

TEST_F(StoryEndGameTest, LastShortStoryPaysTheChapterOnce) {
    shortStory = "S1_1";
    EXPECT_TRUE(Session()->ShouldClaimGoldStory());
    Win("S1_1");
    EXPECT_FALSE(Session()->ShouldClaimGoldStory()) << "finished already";
    EXPECT_EQ(Entry().ShortStoryCompletes, (std::vector<std::string>{"S1_1"}));
    // One of two short stories is done, so there is no payment yet and the gold stays at the
    // default 100. The second win adds the chapter's 50 and makes it 150.
    EXPECT_EQ(UserInfoUtils::GetCurrentGold(Record()), 100);
    Win("S1_2");
    EXPECT_EQ(UserInfoUtils::GetCurrentGold(Record()), 150);
    EXPECT_EQ(Material("AVA_Cara"), 1);
    EXPECT_TRUE(Entry().ClaimedReward);
    EXPECT_EQ(Count("avatar popup 1"), 1u);
    EXPECT_EQ(Count("earn Gold 50"), 1u);
    // Replays in both orders: the list gains no duplicates, and ClaimedReward keeps the chapter
    // from paying again although its list is complete.
    Win("S1_2");  // replayed
    Win("S1_1");
    EXPECT_EQ(UserInfoUtils::GetCurrentGold(Record()), 150);
    EXPECT_EQ(Entry().ShortStoryCompletes, (std::vector<std::string>{"S1_1", "S1_2"}));
    EXPECT_EQ(Count("avatar popup 1"), 1u);
}

TEST_F(StoryEndGameTest, LossOrNoOpenChapterChangesNothing) {
    shortStory = "S1_1";
    // A loss must not add the short story to the list, even though its chapter is open.
    Session()->EndGame(false, GameClient::kModeStory);
    EXPECT_TRUE(Entry().ShortStoryCompletes.empty());
    // Now it is a win, but with the chapter name cleared there is nothing to credit it to.
    chapter = "";
    EXPECT_FALSE(Session()->ShouldClaimGoldStory());
    Win("S1_1");
    EXPECT_TRUE(Entry().ShortStoryCompletes.empty());
    EXPECT_EQ(Record()->Progress->CurLevel, 0) << "a story leaves the campaign alone";
}

TEST_F(StoryEndGameTest, BuyingAChapterMarksItAndRefreshes) {
    EXPECT_FALSE(Session()->IsStoryUnlocked("S1"));
    Session()->UnlockStoryByGold("S1", [this] { j.push_back("refresh"); });
    // "S9" has no entry in StoryConfigs: it stays locked and its callback does not run, so a
    // refresh means that the unlock went through.
    Session()->UnlockStoryByGold("S9", [this] { j.push_back("refresh S9"); });
    EXPECT_TRUE(Session()->IsStoryUnlocked("S1"));
    EXPECT_FALSE(Session()->IsStoryUnlocked("S9"));
    EXPECT_EQ(Count("refresh"), 1u);
    EXPECT_EQ(Count("refresh S9"), 0u);
}

}  // namespace
