// The end-of-level popup: the win and lose groups, the gold by the level's mode (also outside
// the tables), the continue that grants gold and the level avatar once however often it is
// tapped, the rewarded continue with each ad result, retry in the campaign and a story, and home.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widgets/button.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/play_templates.hpp"
#include "play/popups/popup_end_game.hpp"
#include "play/popups/popup_more_energy.hpp"
#include "play/popups/popup_transition.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/session_hooks.hpp"
#include "player/session/user_info_utils.hpp"
#include "tests/play/play_fixture.hpp"
#include "ui_framework/effects/fly_resource.hpp"
#include "ui_framework/effects/spawn_resource_controller.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/widgets/resource_templates.hpp"

namespace {

/// A home screen that notes each activation.
class RecordingHome : public Zembra::GUI::ScreenBase {
public:
    // Points at the journal of the test fixture, which owns it; the template sets it on creation.
    // While it is null, activations go unrecorded.
    testsupport::Journal* journal = nullptr;
    void OnActive() override {
        ScreenBase::OnActive();
        if (journal) journal->push_back("home");
    }
};

// Opens the end-of-level popup on a chosen level, presses its buttons by node path, runs frames
// and compares the player record with the expected result. Analytics, the avatar queue and the
// home screen write into one journal, so a test can check their order as well as their number.
// SetUp gives a fixed start of 100 gold and 3 energy, with stories closed. Rewards arrive behind a
// transition about a second after the press, so the tests check once before that moment and once
// after it.
class PopupEndGameTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        RegisterPlayTemplates();
        RegisterCommonPopupTemplates();
        // Registered before the screen manager is created, so opening home builds the recording
        // screen.
        eng::Resources::RegisterTemplate(GameScreenManager::TemplatePath(ScreenType::ScreenHome), [this] {
            auto root = eng::Node::CreateDetached("ScreenHome");
            root->AddComponent<RecordingHome>()->journal = &j;
            return root;
        });
        scene_->CreateChild("Popups")->AddComponent<GamePopupManager>();
        scene_->CreateChild("Screens")->AddComponent<GameScreenManager>();
        OtherConfig& config = ConfigManager::OtherConfig;
        config.LevelMax = 60;
        // Twelve levels have mode 0, then four are changed: modes 1 and 2 lie inside the three
        // rewards below, while -1 and 7 fall outside them at either end.
        config.LevelsMode = std::vector<int32_t>(12, 0);
        config.LevelsMode[1] = 1;
        config.LevelsMode[2] = 2;
        config.LevelsMode[3] = -1;
        config.LevelsMode[4] = 7;
        config.LevelRewards = {10, 20, 30};
        config.StoryTicketReward = CardReward{{"StoryTicket", 2}};
        // The key uses the level number counted from 1, so the avatar belongs to level index 9.
        config.AvaUnlockByLevels["Level_10"] = CardReward{{"AVA_Ben", 1}};
        // 999 is far above the last level of 60, which keeps stories closed and their tickets
        // ungranted until a test lowers it.
        config.FeatureLevelRequires["Stories"] = 999;
        UserInfo* record = client_->UInfo.get();
        // Fresh lists leave the record with just the gold and energy added below, so the totals in
        // the tests can be exact.
        record->ListMaterials = std::make_shared<UserInfo::MaterialList>();
        record->ListGTTGs = std::make_shared<UserInfo::GTTGList>();
        UserInfoUtils::AddGold(record, 100);
        GTTG energy;
        energy.Name = "TheLuc";
        // A campaign retry needs energy; the test without energy sets this entry to 0.
        energy.Val = 3;
        record->ListGTTGs->push_back(energy);
        PlayAnalytics::logEarnVirtualCurrency = [this](const std::string& currency, int64_t amount) {
            j.push_back("earn " + currency + " " + std::to_string(amount));
        };
        PlayAnalytics::resourceLog = [this](int, PlayAnalytics::Flow flow, const std::string& type, const std::string& id,
                                            const std::string& currency, int64_t amount) {
            j.push_back(std::string(flow == PlayAnalytics::Flow::Source ? "source " : "sink ") + type + " " + id + " " +
                        currency + " " + std::to_string(amount));
        };
        PlayAnalytics::logLevelStart = [this](int level, int64_t) { j.push_back("level_start " + std::to_string(level)); };
        PlayAnalytics::logStoryStart = [this](const std::string&, const std::string& s) { j.push_back("story_start " + s); };
        SessionHooks::queueNewAvatar = [this](const CardReward&) { j.push_back("avatar popup"); };
        // The startup frame comes before the clear, so whatever it writes is not counted in a
        // test.
        Step();  // the managers start
        j.clear();
    }

    PopupEndGame* Open(bool win, int32_t levelIndex) {
        // Level indexes count from 0. The value is set at each opening because a campaign win
        // raises it by one as the popup opens.
        client_->UInfo->Progress->CurLevel = levelIndex;
        PopupEndGame::Create(win);
        return PopupEndGame::Instance.Get();
    }
    void Press(const std::string& path) {
        // Goes straight to the button's click handler, without pointer input. The assertion on a
        // missing path ends this helper but not the calling test.
        eng::Node* node = PopupEndGame::Instance->GetNode()->Find(path);
        ASSERT_NE(node, nullptr) << path;
        node->GetComponent<eng::Button>()->onClick.Invoke();
    }
    static bool Shown(const eng::Handle<eng::Node>& node) { return node && node->ActiveSelf(); }
    int64_t Gold() { return UserInfoUtils::GetCurrentGold(client_->UInfo.get()); }
    int64_t Material(const std::string& name) {
        // An item that was not granted may have no entry at all, which reads as 0.
        const MaterialData* m = UserInfoUtils::GetCurrentMaterial(client_->UInfo.get(), name);
        return m ? m->Num : 0;
    }
    size_t Count(const std::string& entry) const { return static_cast<size_t>(std::count(j.begin(), j.end(), entry)); }
    /// Runs frames for `seconds` of game time.
    void Run(double seconds) { Steps(static_cast<int>(seconds * 60) + 1); }

    eng::LogCapture log_;  // screens and the reward display outside these tests
};

TEST_F(PopupEndGameTest, WinShowsTheGoldOfTheLevelsModeAndAppliesTheResult) {
    struct Case {
        const char* name;
        int32_t index;
        int32_t gold;
    };
    // The index picks a mode and the mode picks a reward: index 2 has mode 2 and pays 30. A
    // negative mode, a mode past the rewards or an index past the modes pays 0 instead of failing.
    for (const Case& c : {Case{"normal", 0, 10}, Case{"hard", 1, 20}, Case{"very hard", 2, 30},
                          Case{"negative mode", 3, 0}, Case{"mode outside the rewards", 4, 0},
                          Case{"index outside the modes", 40, 0}}) {
        SCOPED_TRACE(c.name);
        PopupEndGame* popup = Open(true, c.index);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->goldReward, c.gold);
        // The popup keeps the index of the level just played, although the record has already
        // moved on to the next.
        EXPECT_EQ(popup->levelIndex, c.index);
        EXPECT_EQ(client_->UInfo->Progress->CurLevel, c.index + 1) << "the result is applied as it opens";
        EXPECT_TRUE(Shown(popup->winGroup));
        EXPECT_FALSE(Shown(popup->loseGroup));
        EXPECT_EQ(Shown(popup->hasGoldGroup), c.gold > 0);
        EXPECT_EQ(Shown(popup->noGoldGroup), c.gold <= 0);
        if (c.gold > 0) {
            EXPECT_EQ(popup->rewardGoldClaim->GetText(), std::to_string(c.gold));
            // The label named X3 shows five times the gold: a reward of 10 reads 50.
            EXPECT_EQ(popup->rewardGoldClaimX3->GetText(), std::to_string(c.gold * 5));
        }
        for (const auto& firework : popup->phaoBongs) EXPECT_TRUE(Shown(firework));
        // Create is ignored while the popup is open, so it must be gone before the next case opens
        // its own.
        popup->Hide();
        Step();
    }
}

TEST_F(PopupEndGameTest, OpensOnceAndALossShowsTheLoseGroup) {
    PopupEndGame* popup = Open(false, 5);
    // Asks for a win on purpose: if the second request took effect, the win group would show and
    // the level would become 6.
    PopupEndGame::Create(true);  // ignored while open
    EXPECT_EQ(PopupEndGame::Instance.Get(), popup);
    EXPECT_EQ(GamePopupManager::Count(), 1);
    EXPECT_TRUE(Shown(popup->loseGroup));
    EXPECT_FALSE(Shown(popup->winGroup));
    EXPECT_TRUE(Shown(popup->noGoldGroup));
    EXPECT_EQ(client_->UInfo->Progress->CurLevel, 5);
}

TEST_F(PopupEndGameTest, ContinueGrantsGoldAndTheLevelAvatarOnceHoweverOftenItIsTapped) {
    Open(true, 9);  // level 10 holds an avatar
    Press("winGroup/continueBtn");
    Press("winGroup/continueBtn");
    // The rewarded button is blocked too once a continue has begun, so the two cannot be combined.
    Press("winGroup/continueX5Btn");
    EXPECT_TRUE(PopupTransition::Instance.Live());
    // The earnings are logged at the press, about a second before the gold reaches the record.
    EXPECT_EQ(j, (testsupport::Journal{"earn Gold 10", "source ContinueNormal Gold Gold 10"}));
    EXPECT_EQ(Gold(), 100) << "granted behind the transition";
    // 31 frames land in the middle of the transition, where one more tap must still change
    // nothing. The 37 frames after it pass the one-second mark at which the grant happens.
    Run(0.5);
    Press("winGroup/continueBtn");
    Run(0.6);
    EXPECT_EQ(Gold(), 110);
    EXPECT_EQ(Material("AVA_Ben"), 1);
    EXPECT_EQ(Material("StoryTicket"), 0) << "stories are still closed";
    EXPECT_EQ(Count("avatar popup"), 1u);
    EXPECT_EQ(Count("home"), 1u);
    // Runs well past the end of the transition to show that nothing is granted again and that both
    // popups have gone.
    Run(3);
    EXPECT_EQ(Gold(), 110);
    EXPECT_EQ(Count("home"), 1u);
    EXPECT_FALSE(PopupEndGame::Instance.Live());
    EXPECT_FALSE(PopupTransition::Instance.Live()) << "the transition was ended";
}

TEST_F(PopupEndGameTest, ContinueWithStoriesOpenGrantsTheTicketsAndFliesTheirIcons) {
    // The level number is compared, not the index: index 4 is level 5, which reaches the required
    // 3.
    ConfigManager::OtherConfig.FeatureLevelRequires["Stories"] = 3;
    RegisterResourceTemplates();
    // The icons are counted below this node, so it has to exist before the continue grants the
    // tickets.
    eng::Node* flight = eng::Resources::InstantiateTemplate("UI/Common/SpawnResourceController", scene_);
    ASSERT_NE(flight, nullptr);
    const auto ticketsInFlight = [flight] {
        size_t n = 0;
        for (FlyResource* icon : flight->GetComponentsInChildren<FlyResource>())
            if (icon->GetNode()->Name().find("StoryTicket") != std::string::npos) ++n;
        return n;
    };
    Step();
    Open(true, 4);  // level number 5: the stories are open
    Press("winGroup/continueBtn");
    // 55 frames stop just before the one-second mark and the 13 below pass it. The tickets and
    // their icons must arrive together, one icon for each of the two tickets.
    Run(0.9);
    EXPECT_EQ(Material("StoryTicket"), 0) << "granted behind the transition";
    EXPECT_EQ(ticketsInFlight(), 0u);
    Run(0.2);
    EXPECT_EQ(Material("StoryTicket"), 2);
    EXPECT_EQ(ticketsInFlight(), 2u);
    EXPECT_EQ(Count("home"), 1u);
}

TEST_F(PopupEndGameTest, RewardedContinuePaysFiveTimesOnlyForAWatchedAd) {
    enum Result { Success = 0, Skipped = 1, TooBrief = 2, Failed = -1 };
    struct Case {
        const char* name;
        Result result;
        int64_t gold;
    };
    GameAds::isCanShowVideo = [](const std::string& placement) { return placement == "ContinueX5Reward"; };
    // A watched ad pays 10 times 5 on top of 100, which makes 150. In the other cases the ad pays
    // nothing and the plain continue afterwards brings 110.
    for (const Case& c : {Case{"watched", Success, 150}, Case{"skipped", Skipped, 110}, Case{"too brief", TooBrief, 110},
                          Case{"failed", Failed, 110}}) {
        SCOPED_TRACE(c.name);
        // Earlier rounds have paid out, so the gold goes back to 100 to keep the expected sums the
        // same.
        UserInfoUtils::GetCurrentMaterial(client_->UInfo.get(), "Gold")->Num = 100;
        j.clear();
        // Replaced in each round, because it answers with the result of the current case.
        GameAds::showVideoAds = [&c, this](GameAds::Action finish, GameAds::Action skipped, GameAds::Action failed,
                                           const std::string& placement, GameAds::EndRequest) {
            j.push_back("video " + placement);
            if (c.result == Success) {
                finish();
                finish();  // a second report grants nothing more
            } else if (c.result == Failed) {
                // The skipped and failed callbacks may be empty, and calling an empty
                // std::function throws.
                if (failed) failed();
            } else if (skipped) {
                skipped();
            }
        };
        PopupEndGame* popup = Open(true, 0);
        Press("winGroup/continueX5Btn");
        if (c.result != Success) {
            EXPECT_FALSE(popup->IsClosing());
            EXPECT_FALSE(PopupTransition::Instance.Live()) << "the popup stays open";
            Press("winGroup/continueBtn");
        }
        Run(1.1);
        EXPECT_EQ(Gold(), c.gold);
        // A watched ad is logged as ContinueX3Reward, although the placement asked for is
        // ContinueX5Reward and the payment is fivefold.
        const std::string kind = c.result == Success ? "ContinueX3Reward" : "ContinueNormal";
        const std::string amount = std::to_string(c.gold - 100);
        EXPECT_EQ(Count("earn Gold " + amount), 1u);
        EXPECT_EQ(Count("source " + kind + " Gold Gold " + amount), 1u);
        EXPECT_EQ(Count("home"), 1u);
        // Lets the popup and the transition finish; a popup still open would make the next Create
        // do nothing.
        Run(3);
    }
}

TEST_F(PopupEndGameTest, RewardedContinueWithoutAnAdShowsTheToast) {
    PopupEndGame* popup = Open(true, 0);
    Press("winGroup/continueX5Btn");
    EXPECT_TRUE(Zembra::GUI::PopupMessage::Instance.Live());
    EXPECT_FALSE(popup->IsClosing());
    // The reward is still the single 10, so a plain continue would not pay the fivefold amount.
    EXPECT_EQ(popup->goldReward, 10);
}

TEST_F(PopupEndGameTest, RetryLoadsTheLevelAgainOnceAndClosesTheEndPopup) {
    Open(false, 2);
    Press("loseGroup/retryBtn");
    Press("loseGroup/retryBtn");
    Press("loseGroup/homeBtn");
    // Level index 2 is logged as level 3. It is written at the first press, and the second retry
    // and the home press add nothing.
    EXPECT_EQ(j, (testsupport::Journal{"level_start 3"}));
    Run(1.5);
    EXPECT_FALSE(PopupEndGame::Instance.Live());
    EXPECT_EQ(Count("home"), 0u);
    EXPECT_EQ(Gold(), 100);
}

TEST_F(PopupEndGameTest, RetryWithoutEnergyKeepsThePopupAndOffersEnergy) {
    client_->UInfo->ListGTTGs->front().Val = 0;
    PopupEndGame* popup = Open(false, 2);
    Press("loseGroup/retryBtn");
    Run(1.5);
    EXPECT_TRUE(PopupEndGame::Instance.Live());
    EXPECT_TRUE(GamePopupBase::IsOpen(PopupMoreEnergy::isntance));
    EXPECT_FALSE(popup->IsClosing());
    // The level start must not be logged for a retry that was refused.
    EXPECT_TRUE(j.empty());
}

TEST_F(PopupEndGameTest, StoryRetryReloadsTheChapterBehindATransition) {
    manager_->GameMode = GameMode::Story;
    manager_->ShortStoryNameCurrent = "S1_1";
    Open(false, 2);
    Press("loseGroup/retryBtn");
    EXPECT_TRUE(PopupTransition::Instance.Live());
    // Unlike the campaign retry, which logs at the press, a story logs its start behind the
    // transition, so the journal is still empty here.
    EXPECT_TRUE(j.empty());
    Run(1.1);
    EXPECT_EQ(j, (testsupport::Journal{"story_start S1_1"}));
}

TEST_F(PopupEndGameTest, HomeClaimsNothingAndOpensHomeOnce) {
    Open(false, 0);
    Press("loseGroup/homeBtn");
    Press("loseGroup/homeBtn");
    Run(1.1);
    EXPECT_EQ(j, (testsupport::Journal{"home"}));
    EXPECT_EQ(Gold(), 100);
}

TEST_F(PopupEndGameTest, StoryWinPaysTheStoryGoldUntilTheShortStoryIsFinished) {
    manager_->GameMode = GameMode::Story;
    StoryConfig config;
    config.StoryName = "S1";
    config.CheckList = {"S1_1", "S1_2"};
    ConfigManager::StoryConfigs["S1"] = config;
    SessionHooks::storyChapterName = [] { return std::string("S1"); };
    // Both wins below report this same short story, which makes the second one a repeat.
    SessionHooks::shortStoryName = [] { return std::string("S1_1"); };
    PopupEndGame::showStoryPanels = [this] { j.push_back("story panels"); };
    PopupEndGame* popup = Open(true, 7);
    // Campaign index 7 has mode 0 and would pay 10, so 20 shows that the story amount was used.
    EXPECT_EQ(popup->goldReward, 20);
    EXPECT_EQ(client_->UInfo->Progress->CurLevel, 7) << "a story leaves the campaign alone";
    Press("winGroup/continueBtn");
    Run(1.1);
    EXPECT_EQ(Gold(), 120);
    // The order matters: the story panels come before home opens.
    EXPECT_EQ(j, (testsupport::Journal{"earn Gold 20", "source ContinueNormal Gold Gold 20", "story panels", "home"}));
    Run(3);
    // The first win marked S1_1 as finished, so the same story pays nothing the second time.
    popup = Open(true, 7);
    EXPECT_EQ(popup->goldReward, 0) << "finished already";
}

}  // namespace
