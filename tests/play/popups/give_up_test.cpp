// Out of lives and quitting a level: play-on by gold or ad, giving up in two presses, the quit
// confirmation, and the losses applied once per level.

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "play/popups/play_popup_hooks.hpp"
#include "play/popups/popup_out_of_lives.hpp"
#include "play/popups/popup_quit_level.hpp"
#include "tests/play/popup_flow_fixture.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"

namespace {

using Events = std::vector<std::string>;

// Plays through running out of lives and quitting a level by pressing popup buttons, then compares
// gold, hearts, energy, extra lives and the recorded events with expected values. A test starts on
// level 1 with two hearts set and one frame run. Values are put into the record before a popup
// opens and read back after the presses. The tables loop inside a single test, so a round resets
// what the one before it changed, and the closing frames run before the next popup opens.
class GiveUpTest : public playtest::PopupFlowTest {
protected:
    void SetUp() override {
        PopupFlowTest::SetUp();
        level_ = LoadLevel(1);
        hearts_->SetData(2);
        Step();
    }
    PopupOutOfLives* OpenOutOfLives() {
        PopupOutOfLives::Create();
        // The popup is taken from the static Instance, and GetLive can give null, so the first
        // test asserts on the pointer before it reads the fields.
        return PopupOutOfLives::Instance.GetLive();
    }
    static bool OutOfLivesOpen() { return GamePopupBase::IsOpen(PopupOutOfLives::Instance); }
    // Puts the record into a climb joined an hour ago. The quit popup shows this level as its
    // streak text and adds the jackpotStreak warning; the two-press test starts no climb and gets
    // no such warning.
    void StartClimb(int level) {
        UserInfoUtils::TreasureClimbData climb;
        climb.Level = level;
        climb.JoinTime = TimeUtils::Now().AddHours(-1);
        climb.PlayerCount = 50;
        UserInfoUtils::UpdateTreasureClimbData(Record(), climb);
    }
    /// Names of the group's warnings shown now, in list order.
    static std::vector<std::string> WarningsShown(const QuitLevelGroup* group) {
        std::vector<std::string> out;
        // The list order is fixed here, so a comparison with the result says which warnings are
        // visible, not in which order they appeared.
        for (const auto& node : {group->jackpotStreak, group->extraLife, group->energy})
            if (node->ActiveSelf()) out.push_back(node->Name());
        return out;
    }

    LevelControl* level_ = nullptr;
};

TEST_F(GiveUpTest, PopupShowsTwoOrThreeLivesThePriceAndThePlayOnPart) {
    ConfigManager::OtherConfig.GoldPricePlayOn = 100;
    struct Case {
        int64_t extraLives, gold;
        size_t lives;
        eng::Color price;
    };
    // The price of 100 is the boundary: 100 gold keeps it white, 99 turns it red. Two icons show
    // without an extra life and three with one; holding 4 still gives three.
    for (const Case& c : {Case{0, 100, 2, eng::Color::White()}, Case{1, 99, 3, eng::Color(1, 0, 0)},
                          Case{4, 500, 3, eng::Color::White()}}) {
        SCOPED_TRACE(c.extraLives);
        Hold("ExtraLife", c.extraLives);
        Hold("Gold", c.gold);
        PopupOutOfLives* popup = OpenOutOfLives();
        ASSERT_NE(popup, nullptr);
        PopupOutOfLives::Create();  // opens once
        EXPECT_EQ(GamePopupManager::Count(), 1);
        size_t shown = 0;
        for (const auto& icon : popup->lifeIcons) shown += icon->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.lives);
        // The count alone would not tell which icons are on, so the first is checked as well.
        EXPECT_TRUE(popup->lifeIcons[0]->ActiveSelf());
        EXPECT_EQ(popup->priceGoldPlayOn->GetText(), "100");
        EXPECT_EQ(popup->priceGoldPlayOn->GetColor(), c.price);
        // The popup opens on its play-on part; the list of losses stays hidden until the first
        // give-up press.
        EXPECT_TRUE(Shown(popup->outOfLife.Get()));
        EXPECT_FALSE(Shown(popup->quitLevel->GetNode()));
        popup->OnClose();
        Steps(30);
    }
}

TEST_F(GiveUpTest, ItsSoundPlaysOneSecondAfterItOpens) {
    eng::AudioClips::InstallProvider();
    auto audio = eng::Audio::Record();
    eng::Node* camera = eng::Node::Create("Main Camera");
    camera->AddComponent<eng::Camera>()->SetMain(true);
    camera->AddComponent<eng::AudioListener>();
    eng::Node::Create("Sound")->AddComponent<GameSoundManager>();
    auto plays = [&] {
        size_t n = 0;
        // Counts by clip name, so other one-shot sounds in the same recording do not disturb the
        // result.
        for (const eng::AudioEvent& e : audio->Of(eng::AudioEventKind::PlayOneShot)) n += e.clipName == "Lose";
        return n;
    };
    OpenOutOfLives();
    // At 60 frames a second, 58 frames are about 0.97 s and the three below bring it to about 1.02
    // s, so the two checks enclose the one-second mark.
    Steps(58);
    EXPECT_EQ(plays(), 0u);
    Steps(3);
    EXPECT_EQ(plays(), 1u);
}

TEST_F(GiveUpTest, PlayOnByGoldRestoresTheHeartsOnlyWhenPaid) {
    Hold("ExtraLife", 1);
    struct Case {
        const char* name;
        int64_t gold;
        int32_t price;
        int64_t goldAfter;
        int heartsAfter;
        int shopOpens;
    };
    // Two presses each: a paid play-on closes the popup, so the second press costs nothing.
    for (const Case& c : {Case{"exactly the price", 100, 100, 0, 3, 0}, Case{"twice the price", 200, 100, 100, 3, 0},
                          Case{"one gold short", 99, 100, 99, 0, 2}, Case{"price 0", 500, 0, 500, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Hold("Gold", c.gold);
        ConfigManager::OtherConfig.GoldPricePlayOn = c.price;
        // Starting from 0 hearts makes the refill visible: a paid round ends at 3 with the one
        // extra life held, an unpaid one stays at 0.
        hearts_->Heal = 0;
        events_.clear();
        shopOpens_ = 0;
        // Clears the mark of earlier saves, so that Saved below answers for this round's presses
        // alone.
        ForgetSave();
        PopupOutOfLives* popup = OpenOutOfLives();
        Press(popup, "btnPlayOnNormal");
        Press(popup, "btnPlayOnNormal");
        const bool paid = c.heartsAfter > 0;
        EXPECT_EQ(Held("Gold"), c.goldAfter);
        EXPECT_EQ(hearts_->Heal, c.heartsAfter);
        EXPECT_EQ(shopOpens_, c.shopOpens);
        EXPECT_EQ(OutOfLivesOpen(), !paid);
        EXPECT_EQ(Saved(), paid);
        const Events expected =
            paid ? Events{"spend PlayOnGold Gold 100", "resource 0 Sink PlayOnGold Gold Gold 100"} : Events{};
        EXPECT_EQ(events_, expected);
        EXPECT_EQ(Held("ExtraLife"), 1);  // playing on keeps the extra life
        // Unpaid rounds leave the popup open, and a new round has to begin without it.
        GamePopupManager::CloseAll();
        Steps(30);
    }
}

TEST_F(GiveUpTest, PlayOnByAdOnlyAfterAWatchedAd) {
    // 0 stands for a watched ad; the other three values must not play on.
    for (int result : {0, 1, 2, -1}) {
        SCOPED_TRACE(result);
        hearts_->Heal = 0;
        PopupOutOfLives* popup = OpenOutOfLives();
        Press(popup, "btnPlayOnAds");
        Press(popup, "btnPlayOnAds");  // two requests, two results
        EXPECT_EQ(ads_.placements.back(), "PlayOnAd");
        Step();
        ads_.Deliver(result);
        // 7 is a value that a play-on does not produce here. If the second result healed again
        // after a watched first one, it would overwrite the 7 with 2.
        hearts_->Heal = result == 0 ? 7 : 0;  // marks a second play-on
        ads_.Deliver(0);
        if (result == 0) {
            EXPECT_EQ(hearts_->Heal, 7);  // the popup had closed: the second watch changed nothing
        } else {
            EXPECT_EQ(hearts_->Heal, 2);  // only the watched one played on
        }
        // Holds in all four rounds, because the second result delivered is a watched ad even when
        // the first was not.
        EXPECT_FALSE(OutOfLivesOpen());
        EXPECT_TRUE(events_.empty());  // an ad costs nothing
        Steps(30);
    }
    // With no ad ready the press ends in a toast, and the popup stays open for another choice.
    ads_.ready = false;
    OpenOutOfLives();
    Press(PopupOutOfLives::Instance.Get(), "btnPlayOnAds");
    EXPECT_EQ(Toast(), Localization::Get("AdNotReady"));
    EXPECT_TRUE(OutOfLivesOpen());
}

TEST_F(GiveUpTest, GivingUpTakesTwoPressesAndItsLossesOnce) {
    // Two extra lives and three energy leave room for a second deduction, so losses taken twice
    // would show as 0 and 1 instead of 1 and 2.
    Hold("ExtraLife", 2);
    SetEnergy(3);
    PopupOutOfLives* popup = OpenOutOfLives();
    Press(popup, "btnLetMeFail");
    EXPECT_FALSE(Shown(popup->outOfLife.Get()));
    EXPECT_TRUE(Shown(popup->quitLevel->GetNode()));
    EXPECT_EQ(Energy(), 3);  // the first press only lists the losses
    EXPECT_TRUE(events_.empty());
    // The warnings appear 0.15 s apart, so the second needs about 9 frames; 20 are enough for
    // both.
    Steps(20);
    EXPECT_EQ(WarningsShown(popup->quitLevel.Get()), (std::vector<std::string>{"extraLife", "energy"}));
    // Placed after the first press, so the save seen below must come from the confirmed loss.
    ForgetSave();
    Press(popup, "btnLetMeFail");
    Press(popup, "btnLetMeFail");  // a double tap
    Press(popup, "btnPlayOnNormal");
    EXPECT_EQ(Energy(), 2);
    EXPECT_EQ(Held("ExtraLife"), 1);
    EXPECT_TRUE(Saved());
    EXPECT_FALSE(OutOfLivesOpen());
    EXPECT_EQ(events_, (Events{"level_fail 1 2 0 0", "level_log 1 Normal Fail"}));
    // The quit confirmation of the same level takes nothing more.
    PopupQuitLevel::Create();
    // This is a different popup, yet the level's losses are already taken: the values stay at 2
    // and 1, and no second level_fail is recorded.
    Press(PopupQuitLevel::Instance.Get(), "btnQuit");
    EXPECT_EQ(Energy(), 2);
    EXPECT_EQ(Held("ExtraLife"), 1);
    EXPECT_EQ(Count("level_fail 1 2 0 0"), 1u);
}

TEST_F(GiveUpTest, QuitConfirmationListsAndTakesTheLossesByMode) {
    int settingsClosed = 0;
    PlayPopupHooks::closeSettingPopup = [&] { ++settingsClosed; };
    struct Case {
        GameMode mode;
        std::vector<std::string> warnings;
        Events events;
    };
    const Case cases[] = {
        {GameMode::Campaign,
         {"jackpotStreak", "extraLife", "energy"},
         {"level_fail 1 2 0 0", "level_log 1 Normal Fail"}},
        // A story chapter lists only the energy, yet the extra life goes too.
        {GameMode::Story, {"energy"}, {"story_level_fail  Chapter1 2 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        level_ = LoadLevel(1);  // a new level: its losses may be taken once more
        Step();
        // The mode is set before the popup is created, since the warnings and the events checked
        // below depend on it.
        manager_->GameMode = c.mode;
        manager_->ShortStoryNameCurrent = c.mode == GameMode::Story ? "Chapter1" : "";
        Hold("ExtraLife", 1);
        SetEnergy(3);
        StartClimb(2);
        events_.clear();
        settingsClosed = 0;
        PopupQuitLevel::Create();
        PopupQuitLevel* popup = PopupQuitLevel::Instance.Get();
        ASSERT_NE(popup, nullptr);
        const QuitLevelGroup* group = popup->quitLevelGroup.Get();
        // Both flags are true in the story round too, although its list shows just the energy. The
        // flags do not tell which warnings are visible.
        EXPECT_EQ(group->isLoseJackpotStreak, true);
        EXPECT_EQ(group->isLoseExtraLife, true);
        EXPECT_EQ(group->streakLevelLb->GetText(), "2");
        // One warning at once, the next every 0.15 s.
        const size_t n = c.warnings.size();
        EXPECT_EQ(WarningsShown(group).size(), 1u);
        // Frame totals of 5, 12 and 20 are about 0.08, 0.2 and 0.33 s: before the second warning,
        // after it, and after the third at 0.3 s. The story has a single warning, so min keeps its
        // expected count at 1.
        Steps(5);
        EXPECT_EQ(WarningsShown(group).size(), 1u);
        Steps(7);
        EXPECT_EQ(WarningsShown(group).size(), std::min<size_t>(2, n));
        Steps(8);
        EXPECT_EQ(WarningsShown(group), c.warnings);
        Press(popup, "btnQuit");
        // The second tap must neither repeat the losses and events nor close the settings again.
        Press(popup, "btnQuit");
        EXPECT_EQ(Energy(), 2);
        EXPECT_EQ(Held("ExtraLife"), 0);
        EXPECT_EQ(events_, c.events);
        EXPECT_EQ(settingsClosed, 1);
        EXPECT_FALSE(GamePopupBase::IsOpen(PopupQuitLevel::Instance));
        Steps(30);
    }
}

TEST_F(GiveUpTest, QuittingSpendsEnergyOnlyWhenThereIsSome) {
    struct Case {
        const char* name;
        int32_t energy;
        int64_t unlimited;
        int32_t after;
    };
    // Energy of 0 stays 0 instead of going negative, and nothing is saved. Unlimited energy does
    // not spare the stored value: 3 still becomes 2.
    for (const Case& c : {Case{"no energy", 0, 0, 0}, Case{"during unlimited energy", 3, 600, 2}}) {
        SCOPED_TRACE(c.name);
        level_ = LoadLevel(1);
        Step();
        SetEnergy(c.energy);
        Hold("TheLucUnlimit", c.unlimited);
        ForgetSave();
        PopupQuitLevel::Create();
        Press(PopupQuitLevel::Instance.Get(), "btnQuit");
        EXPECT_EQ(Energy(), c.after);
        EXPECT_EQ(Saved(), c.energy > 0);
        // The energy warning is listed even when there is no energy to lose. It is read before the
        // frames below finish the closing.
        EXPECT_TRUE(Shown(PopupQuitLevel::Instance->quitLevelGroup->energy.Get()));
        Steps(30);
    }
}

}  // namespace
