// The game's road on the scene the app builds, headless on a manual clock and driven only by
// pointer input: a fresh install starts on the loading screen, logs in against the loopback game
// server (or starts offline with its port closed), reaches home, plays level 1 to a win by
// dragging each card onto its seat, finds no ad filled behind the x5 button, continues from the
// end-of-level popup, watches the coins reach the resource bar and is home with the gold and the
// progress saved; a restart of the process on the same data folder keeps them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/ads/zembra_ads_manager.hpp"
#include "app_road_fixture.hpp"
#include "play/flow/screen_loading.hpp"
#include "play/tutorial/tutorial_manager.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/effects/spawn_resource_controller.hpp"
#include "ui_framework/popups/popup_display_reward.hpp"
#include "ui_framework/widgets/resource_bar.hpp"

namespace {

class StartupRoadTest : public apptest::AppRoadTest {
protected:
    static int64_t Gid() { return Session() ? Session()->GID : 0; }
    static ResourceDisplay* BarGold() {
        ResourceBar* bar = ResourceBar::instance.GetLive();
        return bar ? bar->goldDisplay.GetLive() : nullptr;
    }
    /// The gold level 1 pays: the reward of its mode.
    static int64_t LevelOneGold() {
        const OtherConfig& config = ConfigManager::OtherConfig;
        return config.LevelRewards.at(static_cast<size_t>(config.LevelsMode.at(0)));
    }

    /// Home to home: level 1 won by drags, the end popup's continue, the coins flying into the
    /// bar's gold counter (its values as they land), and the home screen at level 2. With
    /// `askForTheAdFirst` the x5 button is tapped first, with no ad filled.
    void WinLevelOneAndContinue(bool askForTheAdFirst = false) {
        const int64_t goldBefore = Gold();
        LevelControl* level = OpenLevelFromHome();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(On(ScreenType::ScreenPlay));
        EXPECT_EQ(level->GetNode()->Name().rfind("L1", 0), 0u) << level->GetNode()->Name();
        // The first level's tutorial points at the cards until the first card is seated.
        ASSERT_NE(TutorialManager::Instance.GetLive(), nullptr);
        eng::Node* tutorial = TutorialManager::Instance->Tutorials.at(0)->GetNode();
        EXPECT_TRUE(tutorial->ActiveInHierarchy());
        SolveByDrags(level);
        EXPECT_FALSE(tutorial->ActiveInHierarchy());
        ASSERT_TRUE(ScreenPlay::ScreenPlayInstance->LevelWon());
        ASSERT_TRUE(GamePopupBase::IsOpen(PopupEndGame::Instance));
        EXPECT_EQ(PopupEndGame::Instance->goldReward, LevelOneGold());
        EXPECT_EQ(Record()->Progress->CurLevel, 1);  // the popup applies the win when it opens

        if (askForTheAdFirst) {
            TapEndPopup("continueX5Btn");
            ASSERT_TRUE(Zembra::GUI::PopupMessage::Instance.Live());
            EXPECT_EQ(Zembra::GUI::PopupMessage::Instance->lblMessage->GetText(), Localization::Get("AdNotReady"));
            EXPECT_TRUE(GamePopupBase::IsOpen(PopupEndGame::Instance)) << "the popup stays, unchanged";
            EXPECT_EQ(PopupEndGame::Instance->goldReward, LevelOneGold());
        }
        TapEndPopup("continueBtn");
        // The transition covers the screen; then the reward is granted and its coins fly.
        ASSERT_TRUE(StepFor(300, [] { return PopupDisplayReward::Instance.Live(); }));
        EXPECT_EQ(Gold(), goldBefore + LevelOneGold());
        ResourceDisplay* counter = BarGold();
        ASSERT_NE(counter, nullptr);
        std::vector<int64_t> shown{counter->CurVal};
        ASSERT_TRUE(StepFor(600, [&] {
            if (counter->CurVal != shown.back()) shown.push_back(counter->CurVal);
            return !PopupDisplayReward::Instance.Live() && !counter->isDelaying;
        }));
        EXPECT_EQ(shown.front(), goldBefore) << "the counter starts from the gold before the grant";
        EXPECT_EQ(shown.back(), goldBefore + LevelOneGold());
        EXPECT_GT(shown.size(), 2u) << "the coins land one by one";
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
        EXPECT_EQ(counter->lbCount->GetText(), std::to_string(goldBefore + LevelOneGold()));

        ASSERT_TRUE(StepFor(300, [] { return On(ScreenType::ScreenHome) && !PopupTransition::Instance.Live(); }));
        ASSERT_NE(HomePanel::Instance.GetLive(), nullptr);
        EXPECT_EQ(HomePanel::Instance->levelCurs.at(0)->GetText(), "Level 2");
    }
    /// The preference store holds the won level and its gold.
    void ExpectSaved(int64_t gold) {
        const eng::Json saved = SavedRecord();
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved["Progress"]["CurLevel"], 1);
        EXPECT_EQ(SavedMaterial(saved, "Gold"), gold);
    }
};

TEST_F(StartupRoadTest, AFreshInstallLogsInPlaysLevelOneToAWinAndIsHomeWithItSaved) {
    Start();
    ASSERT_TRUE(On(ScreenType::ScreenLoading));
    EXPECT_NE(GameScreenManager::currentScreen->GetNode()->GetComponent<Zembra::GUI::ScreenLoading>(), nullptr);
    ReachHome();
    ASSERT_EQ(peer->Requests().size(), 1u);
    EXPECT_EQ(peer->Requests()[0].name, "RequestLogin");
    EXPECT_EQ(peer->Requests()[0].record["DeviceID"], kDevice);
    EXPECT_EQ(peer->Requests()[0].record["UInfo"]["GID"], 0);
    EXPECT_EQ(Gid(), 1001);
    EXPECT_EQ(eng::Prefs::GetString("DeviceID"), kDevice);
    EXPECT_EQ(HomePanel::Instance->levelCurs.at(0)->GetText(), "Level 1");
    // The ads facade is in the scene; on the desktop no ad fills, and nothing waits for one.
    ASSERT_TRUE(ZembraAdsManager::instance.Live());
    const int64_t goldBefore = Gold();
    WinLevelOneAndContinue(true);
    ExpectSaved(goldBefore + LevelOneGold());
    EXPECT_EQ(peer->Requests().size(), 1u) << "a level's end sends nothing to the server";
}

TEST_F(StartupRoadTest, WithThePortClosedTheGameStartsOfflinePlaysAndSaves) {
    peer->Close();
    Start();
    ReachHome();
    EXPECT_EQ(Gid(), 0);
    EXPECT_EQ(eng::Prefs::GetString("DeviceID"), "");
    const int64_t goldBefore = Gold();
    WinLevelOneAndContinue();
    ExpectSaved(goldBefore + LevelOneGold());
}

TEST_F(StartupRoadTest, ARestartOfTheProcessKeepsTheProgressAndTheGold) {
    Start();
    ReachHome();
    const int64_t goldBefore = Gold();
    WinLevelOneAndContinue();
    const int64_t goldAfter = Gold();
    ASSERT_EQ(goldAfter, goldBefore + LevelOneGold());

    Restart();
    ASSERT_TRUE(On(ScreenType::ScreenLoading));
    ReachHome();
    EXPECT_EQ(Record()->Progress->CurLevel, 1);
    EXPECT_EQ(Gold(), goldAfter);
    EXPECT_EQ(HomePanel::Instance->levelCurs.at(0)->GetText(), "Level 2");
    ASSERT_EQ(peer->Requests().size(), 2u);
    EXPECT_EQ(peer->Requests()[1].record["UInfo"]["GID"], 1001) << "the second login sends the saved record";
    EXPECT_EQ(peer->Requests()[1].record["UInfo"]["Progress"]["CurLevel"], 1);
}

TEST_F(StartupRoadTest, AnOfflineRestartKeepsTheProgressAndTheGold) {
    peer->Close();
    Start();
    ReachHome();
    WinLevelOneAndContinue();
    const int64_t goldAfter = Gold();
    Restart();
    ReachHome();
    EXPECT_EQ(Record()->Progress->CurLevel, 1);
    EXPECT_EQ(Gold(), goldAfter);
    EXPECT_EQ(HomePanel::Instance->levelCurs.at(0)->GetText(), "Level 2");
}

}  // namespace
