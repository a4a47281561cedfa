// The home screen and its panel on the shipped configuration: level labels, the play button of
// the level's mode, the coming-soon marker and the theme building, the treasure-climb gadget,
// the first activation and the bottom toggles, the first-unlock tutorials, the side gadgets, the
// buttons that open the play popups, the interstitial preload and the daily no-ads offer.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/wall_clock.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "meta/meta_state.hpp"
#include "meta/lobby/lobby_widgets.hpp"
#include "meta/meta_templates.hpp"
#include "meta/shop/shop_panel.hpp"
#include "meta/story/story_panel.hpp"
#include "play/flow/home_panel.hpp"
#include "play/devtools/popup_cheat.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/flow/screen_home.hpp"
#include "play/flow/screen_play.hpp"
#include "play/play_fixture.hpp"
#include "play/play_templates.hpp"
#include "play/popups/popup_more_energy.hpp"
#include "play/tutorial/tutorial_manager.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/effects/tweeners/tween_scale.hpp"
#include "ui_framework/helpers/time_utils.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/screens/screen_templates.hpp"
#include "testsupport/not_yet_built.hpp"

namespace {

// Every test here opens the home screen at a zero-based level index through OpenHome, then reads
// the panel's nodes and labels or calls its handlers and checks what follows. The inputs are the
// client's user record, the static ConfigManager tables and static function hooks. The first
// activation already reads them, so a test that needs special values for it sets them before
// OpenHome. Hooks for analytics and feature popups write into the journal j, which lets a test
// compare the order and number of calls. The wall clock stands still at kNow while frames advance
// through Step and Steps, sixty to a second.
constexpr int64_t kNow = 638452156281234567;  // 2024-03-05 06:07:08 UTC

class HomePanelTest : public playtest::PlayTest {
protected:
    // The state reset comes before the configuration is read and the hooks are set, so that it
    // cannot undo them. The templates are registered and both managers exist before a test opens a
    // screen or popup.
    void SetUp() override {
        PlayTest::SetUp();
        ResetMetaState();
        // The source returns ticks of 100 ns, so kNow carries a fraction of .1234567 s. Dates that
        // the tests build from kNow therefore lie an exact distance from the current time.
        eng::WallClock::SetSource([] { return kNow; });
        ConfigManager::ReadConfigs();
        RegisterMetaTemplates();
        RegisterScreenTemplates();
        RegisterPlayTemplates();
        scene_->CreateChild("Screens")->AddComponent<GameScreenManager>();
        scene_->CreateChild("Popups")->AddComponent<GamePopupManager>();
        // Both hooks capture this fixture and write to its journal, so they may be called only
        // while the fixture lives.
        PlayAnalytics::logShopOpen = [this](int passed) { j.push_back("shop_open:" + std::to_string(passed)); };
        PlayAnalytics::logOpenJackpotStreak = [this] { j.push_back("open_jackpot_streack"); };
    }
    // The clock source is given back last, so the base teardown and the state reset still run at
    // kNow.
    void TearDown() override {
        PlayTest::TearDown();
        ResetMetaState();
        eng::WallClock::ResetSource();
    }

    /// Opens the home screen at level index `index` and lets it start.
    HomePanel* OpenHome(int index) {
        // The index goes into the record before the screen opens, because the panel reads it while
        // starting. The label shows the index plus one.
        client_->UInfo->Progress->CurLevel = index;
        Step();  // the screen manager starts (on the loading placeholder)
        GameScreenManager::OpenScreen(ScreenType::ScreenHome);
        Step();  // the home screen starts
        // This is null when no live panel exists, so callers assert on the result before they use
        // it.
        return HomePanel::Instance.GetLive();
    }
    /// True while a popup of type T is listed.
    template <class T>
    static bool Open() {
        // An entry whose popup is gone gives null from GetLive, and dynamic_cast of null is null,
        // so dead entries left in the list do not count as open.
        for (const auto& popup : GamePopupManager::popups)
            if (dynamic_cast<T*>(popup.GetLive())) return true;
        return false;
    }
    // The position in the result is the button's position in playBtn. ActiveSelf reads the
    // button's own flag, so a hidden parent does not change the answer.
    static std::vector<bool> PlayButtonsShown(const HomePanel& panel) {
        std::vector<bool> shown;
        for (const auto& button : panel.playBtn) shown.push_back(button->ActiveSelf());
        return shown;
    }
    // A replaced theme can still be listed under the root while it is being destroyed, so such
    // children are skipped. The result is empty when no live theme is there.
    static std::string Theme(const HomePanel& panel) {
        for (eng::Node* child : panel.themeRoot->Children())
            if (!child->IsBeingDestroyed()) return child->Name();
        return "";
    }
};

TEST_F(HomePanelTest, ShowsTheLevelItsModesPlayButtonAndTheme) {
    struct Case {
        int index;
        std::string label;
        std::vector<bool> play;
        bool comingSoon;
        std::string theme;
    };
    // The first three rows bring up the three play buttons in turn, each with a theme of its own.
    // Index 4, for example, is level 5 and shows the second button and Home05.
    const Case cases[] = {
        {0, "Level 1", {true, false, false}, false, "Home01"},
        {4, "Level 5", {false, true, false}, false, "Home05"},
        {9, "Level 10", {false, false, true}, false, "Home10"},
        {42, "Level 43", {true, false, false}, false, "Home01"},  // past the themes: entry 0
        {100, "Level 101", {false, false, false}, true, "Home01"},  // past LevelMax: coming soon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        HomePanel* panel = OpenHome(c.index);
        ASSERT_NE(panel, nullptr);
        // Init is called by hand so that the panel reads this round's index even if OpenScreen
        // kept the panel of the round before.
        panel->Init();
        EXPECT_EQ(panel->levelCurs.at(0)->GetText(), c.label);
        EXPECT_EQ(PlayButtonsShown(*panel), c.play);
        EXPECT_EQ(panel->comingSoon->ActiveSelf(), c.comingSoon);
        EXPECT_EQ(Theme(*panel), c.theme);
        EXPECT_TRUE(panel->themeRoot->ActiveSelf());
    }
}

TEST_F(HomePanelTest, AnIndexPastTheModeTableShowsTheModeZeroButton) {
    // The table now covers only indexes 0 and 1, so index 5 has no entry. It is replaced before
    // OpenHome because no later Init is called here.
    ConfigManager::OtherConfig.LevelsMode = {0, 2};
    HomePanel* panel = OpenHome(5);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PlayButtonsShown(*panel), (std::vector<bool>{true, false, false}));
}

// The test calls neither Init nor OnActive, so what it sees comes from opening the screen alone.
TEST_F(HomePanelTest, TheFirstActivationMakesHomeCurrentFromStart) {
    HomePanel* panel = OpenHome(0);
    ASSERT_NE(panel, nullptr);
    ScreenHome* home = ScreenHome::Instance.GetLive();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->curPanel, ScreenHome::Panel::Home);
    EXPECT_TRUE(panel->GetNode()->ActiveSelf());
    EXPECT_FALSE(home->shopPanel->GetNode()->ActiveSelf());
    EXPECT_EQ(panel->levelCurs.at(0)->GetText(), "Level 1");
}

TEST_F(HomePanelTest, TheToggleActOnlyOnAChangeAndTheShopLogsItsOpening) {
    OpenHome(3);
    ScreenHome* home = ScreenHome::Instance.GetLive();
    ASSERT_NE(home, nullptr);
    home->OnHome(true);  // already current
    home->OnStory(false);
    EXPECT_EQ(home->curPanel, ScreenHome::Panel::Home);
    home->OnShop(false);  // off: stays, but the opening is still logged
    EXPECT_EQ(home->curPanel, ScreenHome::Panel::Home);
    home->OnShop(true);
    EXPECT_EQ(home->curPanel, ScreenHome::Panel::Shop);
    EXPECT_TRUE(home->shopPanel->GetNode()->ActiveSelf());
    EXPECT_FALSE(home->homePanel->GetNode()->ActiveSelf());
    home->OnShop(true);  // the shop is current: nothing
    // The first entry comes from OnShop(false) and the second from the OnShop(true) that switched
    // panels; the repeated OnShop(true) adds none. The 3 matches the level index given to
    // OpenHome.
    EXPECT_EQ(j, (testsupport::Journal{"shop_open:3", "shop_open:3"}));
    // The shortcut changes the panel directly, without a toggle handler being called by the test.
    home->StoryShortcut();
    EXPECT_EQ(home->curPanel, ScreenHome::Panel::Story);
    EXPECT_TRUE(home->storyPanel->GetNode()->ActiveSelf());
}

TEST_F(HomePanelTest, TheTreasureClimbGadgetFollowsTheClimb) {
    struct Case {
        const char* name;
        double hoursAgo;
        int level;
        int players;
        bool start, countdown, floor;
    };
    // Each of the first three rows breaks just one condition and keeps the other two valid, so a
    // failure points to that condition. The last row meets all three: joined an hour ago, on floor
    // 4, with 30 players.
    const Case cases[] = {
        {"joined 25 hours ago", 25, 2, 30, true, false, false},
        {"above the top floor", 1, 99, 30, true, false, false},
        {"without players", 1, 2, 0, true, false, false},
        {"running", 1, 4, 30, false, true, true},
    };
    HomePanel* panel = OpenHome(20);
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfoUtils::TreasureClimbData climb;
        climb.JoinTime = eng::DateTime(kNow, eng::DateTimeKind::Utc).AddHours(-c.hoursAgo);
        climb.Level = c.level;
        climb.PlayerCount = c.players;
        // This only changes the record; the gadget shows the new climb after CheckJackpotStreakCur
        // has read it.
        UserInfoUtils::UpdateTreasureClimbData(client_->UInfo.get(), climb);
        panel->CheckJackpotStreakCur();
        EXPECT_EQ(panel->startJackpotStreakLb->GetNode()->ActiveSelf(), c.start);
        EXPECT_EQ(panel->timeJackpotStreakLb->GetNode()->ActiveSelf(), c.countdown);
        EXPECT_EQ(panel->jackpotStreakCurrent->ActiveSelf(), c.floor);
        // Clearing the journal here leaves only what the press itself logs. The start popup is
        // logged when no climb is running, and a running climb leaves the journal empty.
        j.clear();
        panel->OnTreasureClimb();
        EXPECT_EQ(j, c.start ? testsupport::Journal{"open_jackpot_streack"} : testsupport::Journal{});
    }
    // The last row is still in the record, so the floor label shows its level, 4.
    EXPECT_EQ(panel->jackpotStreakCurrentLb->GetText(), "4");
    // Ninety steps are 1.5 seconds, so at least one refresh falls inside them wherever the timer
    // stood.
    Steps(90);  // the countdown refreshes once a second
    EXPECT_FALSE(panel->timeJackpotStreakLb->GetText().empty());
}

}  // namespace

namespace {

TEST_F(HomePanelTest, TheExtraLifeProgressShowsOnlyForAJoinedEvent) {
    HomePanel* panel = OpenHome(12);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->extraLifeProgress->GetNode()->ActiveSelf());
    UserInfo* record = client_->UInfo.get();
    UserInfoUtils::JoinExtraLife(record);
    struct Case {
        int wins;
        std::string label;
        bool active;
    };
    // The goal is 5 wins, and the label stops there: 7 wins still read 5/5. The effect comes on
    // when the goal is reached, so 2 wins leave it off.
    for (const Case& c : {Case{2, "2/5", false}, Case{5, "5/5", true}, Case{7, "5/5", true}}) {
        SCOPED_TRACE(c.wins);
        // Saving the wins does not redraw the panel, so CheckExtraLifeProgress has to follow.
        UserInfoUtils::SaveLevelExtraLife(record, c.wins);
        panel->CheckExtraLifeProgress();
        EXPECT_TRUE(panel->extraLifeProgress->GetNode()->ActiveSelf());
        EXPECT_EQ(panel->extraLifeProgressValue->GetText(), c.label);
        EXPECT_EQ(panel->extraLifeActiveEff->ActiveSelf(), c.active);
    }
}

}  // namespace

namespace {

TEST_F(HomePanelTest, TheFirstUnlockTutorialsRunInOrderOnceOverTwoActivations) {
    // All four features unlock at level number 8, so every home tutorial is due there.
    for (const char* feature : {"Stories", "ExtraLife", "DailyGift", "TreasureClimb"})
        ConfigManager::OtherConfig.FeatureLevelRequires[feature] = 8;
    // The manager and its hooks must be in place before OpenHome, because the first activation of
    // home already starts the tutorials.
    eng::Node* tutorialsNode = eng::Resources::InstantiateTemplate("UI/Tutorial/TutorialManager", scene_);
    ASSERT_NE(tutorialsNode, nullptr);
    TutorialManager* tutorials = tutorialsNode->GetComponent<TutorialManager>();
    // Each feature popup journals its opening; closing it records the tutorial, as the popups do.
    TutorialManager::showUnlockStory = [this] { j.push_back("unlock story"); };
    TutorialManager::showExtraLife = [this] { j.push_back("extra life"); };
    TutorialManager::showDailyGift = [this] { j.push_back("daily gift"); };
    TutorialManager::showJoinTreasureClimb = [this] { j.push_back("join climb"); };
    Step();
    tutorials->Tutorials.at(0)->Begin();  // an in-level overlay left open
    // Index 7 is level number 8, the very level at which the four features open.
    ASSERT_NE(OpenHome(7), nullptr);
    EXPECT_EQ(j, (testsupport::Journal{"unlock story", "extra life", "daily gift", "join climb"}));
    EXPECT_FALSE(tutorials->Tutorials.at(0)->GetNode()->ActiveSelf()) << "the home screen hides the overlays";

    // These calls stand in for closing the four popups. Without them the record would hold no
    // finished tutorial, and the second activation could show the popups again.
    tutorials->Complete_UnlockStory();
    tutorials->Complete_ExtraLife();
    tutorials->Complete_DailyGift();
    tutorials->Complete_UnlockJackPotStreak();
    j.clear();
    ScreenHome::Instance->OnActive();  // the player comes back home
    EXPECT_EQ(j, testsupport::Journal{});
    // The indexes are stored in the order of the Complete calls, not sorted: story 7, extra life
    // 6, daily gift 5, climb 8.
    EXPECT_EQ(UserInfoUtils::GetTutorialData(client_->UInfo.get()).CompleteIndexs,
              (std::vector<int32_t>{7, 6, 5, 8}));
}

TEST_F(HomePanelTest, EachInitPlaysTheSideGadgetsEntrance) {
    HomePanel* panel = OpenHome(0);
    ASSERT_NE(panel, nullptr);
    for (UIGadgetSideAnimate* side : {panel->gadgetLeft.Get(), panel->gadgetRight.Get()}) {
        ASSERT_NE(side, nullptr);
        ASSERT_EQ(side->tweens.size(), 3u);
    }
    // Two seconds let the entrance from opening the screen finish, so the zero scale checked below
    // can only come from the rewind in Init.
    Steps(120);
    panel->Init();
    const UITweener* first = panel->gadgetLeft->tweens[0].Get();
    EXPECT_FALSE(first->Enabled()) << "rewound and waiting its turn";
    EXPECT_EQ(first->GetNode()->LocalScale(), eng::Vec3::Zero());
    Steps(120);
    for (UIGadgetSideAnimate* side : {panel->gadgetLeft.Get(), panel->gadgetRight.Get()})
        for (const auto& tween : side->tweens) EXPECT_EQ(tween->GetNode()->LocalScale(), eng::Vec3::One());
}

TEST_F(HomePanelTest, PlayWithoutEnergyOpensTheEnergyTopUp) {
    // The record gets a new gamer, an empty material list and a single TheLuc entry before home
    // opens, so that OnPlay finds no energy to spend.
    client_->UInfo->Gamer = std::make_shared<GamerData>();
    client_->UInfo->ListMaterials = std::make_shared<UserInfo::MaterialList>();
    client_->UInfo->ListGTTGs = std::make_shared<UserInfo::GTTGList>(
        UserInfo::GTTGList{GTTG{"TheLuc", 0, 0, 5, TimeUtils::Now()}});
    HomePanel* panel = OpenHome(2);
    ASSERT_NE(panel, nullptr);
    panel->OnPlay();
    Step();
    EXPECT_TRUE(Open<PopupMoreEnergy>());
}

#if ZG_DEVELOPER_TOOLS
// This test is built only with the developer tools switched on, as the cheat panel belongs to
// them.
TEST_F(HomePanelTest, TheCheatButtonsOfHomeAndPlayOpenTheCheatPanel) {
    HomePanel* panel = OpenHome(2);
    ASSERT_NE(panel, nullptr);
    panel->OnCheat();
    Step();
    ASSERT_TRUE(Open<PopupCheat>());
    GamePopupManager::CloseAll();
    // The closed popup needs time to leave the list. The assert below proves that it has, so the
    // last check can only see a panel opened by ScreenPlay::openCheat.
    Steps(60);
    ASSERT_FALSE(Open<PopupCheat>());
    ScreenPlay::openCheat();  // the play screen's default
    Step();
    EXPECT_TRUE(Open<PopupCheat>());
}
#endif

TEST_F(HomePanelTest, TheActivationPreloadsAnInterstitialHalfASecondLater) {
    struct Case {
        const char* name;
        bool ready;
        int64_t noAdsHours;
        int loads;
    };
    const Case cases[] = {
        {"none ready", false, 0, 1},
        {"one ready", true, 0, 0},
        {"ad-free time", false, 3, 0},
    };
    ASSERT_NE(OpenHome(2), nullptr);
    // One second lets the preload of the opening activation pass before any loads are counted.
    Steps(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold("NoAds", c.noAdsHours);
        int loads = 0;
        // These hooks capture locals of the round by reference, so both are replaced before
        // OnActive in every round.
        GameAds::isInterAdReady = [&c] { return c.ready; };
        GameAds::loadInterAd = [&loads] { ++loads; };
        ScreenHome::Instance->OnActive();
        Steps(20);  // a third of a second: not yet
        EXPECT_EQ(loads, 0);
        // Together the two runs make 40 steps, two thirds of a second, which is past the
        // half-second delay.
        Steps(20);
        EXPECT_EQ(loads, c.loads);
    }
}

TEST_F(HomePanelTest, TheDailyNoAdsOfferCountsOnlyAnOfferThatOpened) {
    // Every condition of the offer holds, but the no-ads popup is not part of this build.
    ConfigManager::remoteConfig = [] {
        ConfigManager::RemoteAdValues values;
        values.LevelShowInterAds = 3;
        return values;
    };
    client_->UInfo->Gamer = std::make_shared<GamerData>();
    client_->UInfo->Gamer->RegisterTime = eng::DateTime(kNow, eng::DateTimeKind::Utc);
    // ShowAdBundle is set to its full total so that the bundle offer is no longer due; the assert
    // below confirms this before the daily offer is tried.
    UserInfoUtils::SetGamerCounter(client_->UInfo.get(), "ShowAdBundle", ConfigManager::GetTotalCountShowAdFTE());
    UserInfoUtils::SetGamerCounter(client_->UInfo.get(), "DayShowNoAd", 400);
    ASSERT_FALSE(client_->CheckShowNoAdBunle());
    // The capture starts before OpenHome because the offer is made while the screen opens.
    eng::LogCapture log(true);
    ASSERT_NE(OpenHome(5), nullptr);
    testsupport::ExpectMarkedOnce(log, "PopupNoAds::Create");  // the offer was made
    // The counter stays at 0 since no popup opened, so a failed attempt does not use up the day's
    // offer.
    EXPECT_EQ(UserInfoUtils::GetDailyCounter(client_->UInfo.get(), "ShowAdToday", 0), 0);
    ConfigManager::remoteConfig = nullptr;
}

}  // namespace
