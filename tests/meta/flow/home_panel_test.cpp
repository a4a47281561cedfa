// The home screen and its panel on the shipped configuration: level labels, the play button of
// the level's mode, the coming-soon marker and the theme building, the treasure-climb gadget,
// the first activation and the bottom toggles.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/wall_clock.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "meta/meta_state.hpp"
#include "meta/meta_templates.hpp"
#include "meta/shop/shop_panel.hpp"
#include "meta/story/story_panel.hpp"
#include "play/flow/home_panel.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/flow/screen_home.hpp"
#include "play/play_fixture.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/screens/screen_templates.hpp"

namespace {

constexpr int64_t kNow = 638452156281234567;  // 2024-03-05 06:07:08 UTC

class HomePanelTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        ResetMetaState();
        eng::WallClock::SetSource([] { return kNow; });
        ConfigManager::ReadConfigs();
        RegisterMetaTemplates();
        RegisterScreenTemplates();
        scene_->CreateChild("Screens")->AddComponent<GameScreenManager>();
        PlayAnalytics::logShopOpen = [this](int passed) { j.push_back("shop_open:" + std::to_string(passed)); };
        PlayAnalytics::logOpenJackpotStreak = [this] { j.push_back("open_jackpot_streack"); };
    }
    void TearDown() override {
        PlayTest::TearDown();
        ResetMetaState();
        eng::WallClock::ResetSource();
    }

    /// Opens the home screen at level index `index` and lets it start.
    HomePanel* OpenHome(int index) {
        client_->UInfo->Progress->CurLevel = index;
        Step();  // the screen manager starts (on the loading placeholder)
        GameScreenManager::OpenScreen(ScreenType::ScreenHome);
        Step();  // the home screen starts
        return HomePanel::Instance.GetLive();
    }
    static std::vector<bool> PlayButtonsShown(const HomePanel& panel) {
        std::vector<bool> shown;
        for (const auto& button : panel.playBtn) shown.push_back(button->ActiveSelf());
        return shown;
    }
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
        panel->Init();
        EXPECT_EQ(panel->levelCurs.at(0)->GetText(), c.label);
        EXPECT_EQ(PlayButtonsShown(*panel), c.play);
        EXPECT_EQ(panel->comingSoon->ActiveSelf(), c.comingSoon);
        EXPECT_EQ(Theme(*panel), c.theme);
        EXPECT_TRUE(panel->themeRoot->ActiveSelf());
    }
}

TEST_F(HomePanelTest, AnIndexPastTheModeTableShowsTheModeZeroButton) {
    ConfigManager::OtherConfig.LevelsMode = {0, 2};
    HomePanel* panel = OpenHome(5);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PlayButtonsShown(*panel), (std::vector<bool>{true, false, false}));
}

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
    EXPECT_EQ(j, (testsupport::Journal{"shop_open:3", "shop_open:3"}));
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
        UserInfoUtils::UpdateTreasureClimbData(client_->UInfo.get(), climb);
        panel->CheckJackpotStreakCur();
        EXPECT_EQ(panel->startJackpotStreakLb->GetNode()->ActiveSelf(), c.start);
        EXPECT_EQ(panel->timeJackpotStreakLb->GetNode()->ActiveSelf(), c.countdown);
        EXPECT_EQ(panel->jackpotStreakCurrent->ActiveSelf(), c.floor);
        j.clear();
        panel->OnTreasureClimb();
        EXPECT_EQ(j, c.start ? testsupport::Journal{"open_jackpot_streack"} : testsupport::Journal{});
    }
    EXPECT_EQ(panel->jackpotStreakCurrentLb->GetText(), "4");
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
    for (const Case& c : {Case{2, "2/5", false}, Case{5, "5/5", true}, Case{7, "5/5", true}}) {
        SCOPED_TRACE(c.wins);
        UserInfoUtils::SaveLevelExtraLife(record, c.wins);
        panel->CheckExtraLifeProgress();
        EXPECT_TRUE(panel->extraLifeProgress->GetNode()->ActiveSelf());
        EXPECT_EQ(panel->extraLifeProgressValue->GetText(), c.label);
        EXPECT_EQ(panel->extraLifeActiveEff->ActiveSelf(), c.active);
    }
}

}  // namespace
