// Whole levels on the shipped play screen, driven only by pointer input through the event
// system: a level won, a level lost by wrong drops, a hint, an eraser on a clue placed in part,
// and a level whose clue row is missing. (These run first in the binary: the not-yet-built
// popups they reach log their one line only the first time.)

#include <gtest/gtest.h>

#include "play/flow/play_analytics.hpp"
#include "play/popups/popup_end_game.hpp"
#include "play/popups/popup_out_of_lives.hpp"
#include "tests/play/play_flow_fixture.hpp"
#include "ui_framework/popups/common/popup_message.hpp"

namespace {

class PlayFlowTest : public playtest::PlayFlowTest {
protected:
    void SetUp() override {
        playtest::PlayFlowTest::SetUp();
        PlayAnalytics::logLevelComplete = [this](int level, int, int, int hearts) {
            j.push_back("level_complete " + std::to_string(level) + " hearts " + std::to_string(hearts));
        };
        PlayAnalytics::levelLog = [this](int level, int, int, const std::string& difficulty, bool pass) {
            j.push_back("level " + std::to_string(level) + " " + difficulty + (pass ? " Pass" : " Fail"));
        };
    }
    // The end popup was asked for (built, or its pending body's one line).
    static bool EndPopupAsked(const eng::LogCapture& log) {
        return PopupEndGame::Instance.Live() || log.Contains("PopupEndGame::Create", eng::LogLevel::Error);
    }
    UIClue* OpenRowNaming(const std::string& name) const {
        for (const auto& row : Screen()->clueViews->uiClues)
            if (row->Clue()->Characters().Contains(name) && !row->Clue()->ClueFinish()) return row.Get();
        return nullptr;
    }
};

TEST_F(PlayFlowTest, LevelOneIsWonOnTheRealScreenAfterOneWrongDrop) {
    eng::LogCapture log;
    LevelControl* level = PlayLevel(1);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(GameScreenManager::CurrentScreenType, ScreenType::ScreenPlay);
    EXPECT_EQ(Screen()->healthViews->Heal, 2);
    ASSERT_NE(Card("Anna"), nullptr);
    ASSERT_NE(Card("Ben"), nullptr);
    Seat* anna = level->GetSeat("Anna");
    Seat* ben = level->GetSeat("Ben");
    DragOnto("Anna", ben);  // a wrong drop: one heart
    EXPECT_TRUE(ben->isEmpty);
    EXPECT_EQ(Screen()->healthViews->Heal, 1);
    DragOnto("Anna", anna);
    EXPECT_FALSE(anna->isEmpty);
    EXPECT_TRUE(Card("Anna")->isSited);
    EXPECT_TRUE(j.empty());
    DragOnto("Ben", ben);
    EXPECT_FALSE(ben->isEmpty);
    EXPECT_TRUE(Screen()->LevelWon());
    EXPECT_EQ(j, (testsupport::Journal{"level_complete 1 hearts 1", "level 1 Normal Pass"}));
    EXPECT_TRUE(EndPopupAsked(log));
    if (PopupEndGame::Instance.Live()) {
        EXPECT_EQ(client_->UInfo->Progress->CurLevel, 1);  // the end popup raises the progress
    }
}

TEST_F(PlayFlowTest, WrongDropsUntilNoHeartIsLeftOpenTheOutOfLivesPopup) {
    eng::LogCapture log;
    LevelControl* level = PlayLevel(1);
    ASSERT_NE(level, nullptr);
    DragOnto("Anna", level->GetSeat("Ben"));
    EXPECT_FALSE(GamePopupBase::IsOpen(PopupOutOfLives::Instance));
    DragOnto("Ben", level->GetSeat("Anna"));
    EXPECT_EQ(Screen()->healthViews->Heal, 0);
    EXPECT_TRUE(GamePopupBase::IsOpen(PopupOutOfLives::Instance));
    EXPECT_TRUE(level->GetSeat("Anna")->isEmpty);
    EXPECT_TRUE(level->GetSeat("Ben")->isEmpty);
    EXPECT_FALSE(Screen()->LevelWon());
}

TEST_F(PlayFlowTest, HintButtonThenATapOnAnEmptySeatSeatsItsCharacter) {
    LevelControl* level = PlayLevel(1);
    ASSERT_NE(level, nullptr);
    auto* hint = OnScreen<HintPowerUp>("HintPowerUp");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->numLb->GetText(), "2");
    Tap(hint->GetNode());
    ASSERT_TRUE(hint->Active);
    EXPECT_TRUE(hint->anim->IsPlaying());  // the button's active animation
    EXPECT_TRUE(Screen()->usingPowerup->isUsing);
    EXPECT_TRUE(level->GetSeat("Ben")->hintGroup->ActiveSelf());
    Tap(ScreenOf(level->GetSeat("Ben")));
    EXPECT_FALSE(hint->Active);
    EXPECT_FALSE(hint->anim->IsPlaying());
    EXPECT_FALSE(level->GetSeat("Ben")->isEmpty);
    EXPECT_TRUE(Card("Ben")->isSited);
    EXPECT_EQ(Held("Hint"), 1);
    EXPECT_EQ(hint->numLb->GetText(), "1");  // the record change redraws the button
    EXPECT_EQ(GameManager::powerUpUse, 1);
    EXPECT_FALSE(Screen()->LevelWon());
}

TEST_F(PlayFlowTest, EraserOnAPartlyPlacedClueSeatsTheRestAndTheLevelIsWonOnce) {
    ConfigManager::OtherConfig.FeatureLevelRequires["Eraser"] = 2;
    LevelControl* level = PlayLevel(2);  // "<nameAn=Anna,Ben> ...", "<name=Cara> ...", a clue with nobody
    ASSERT_NE(level, nullptr);
    DragOnto("Anna", level->GetSeat("Anna"));
    auto* eraser = OnScreen<EraserPowerUp>("EraserPowerUp");
    ASSERT_NE(eraser, nullptr);
    Tap(eraser->GetNode());
    ASSERT_TRUE(eraser->Active);
    EXPECT_TRUE(control_->blackPanel->ActiveSelf());
    UIClue* row = OpenRowNaming("Ben");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->eraserButton->ActiveSelf());
    Step();  // the layout places the rows
    Tap(row->eraserButton.Get());
    EXPECT_FALSE(eraser->Active);
    EXPECT_FALSE(control_->blackPanel->ActiveSelf());
    EXPECT_FALSE(level->GetSeat("Ben")->isEmpty);
    EXPECT_TRUE(row->Clue()->ClueFinish());
    EXPECT_EQ(Held("Eraser"), 0);
    EXPECT_TRUE(j.empty());
    Steps(30);
    DragOnto("Cara", level->GetSeat("Cara"));
    EXPECT_EQ(j, (testsupport::Journal{"level_complete 2 hearts 2", "level 2 Normal Pass"}));
}

TEST_F(PlayFlowTest, LevelWithoutItsClueRowGoesHomeWithoutSpendingEnergy) {
    ConfigManager::OtherConfig.LevelMax = 150;  // a level past the shipped ones has no clue row
    ConfigManager::OtherConfig.LevelsMode = {0, 0, 1, 2, 0};
    eng::Resources::RegisterAsset("Level/L150", [] {
        return LevelAsset::Build("Level/L150", R"({"seats":[{"name":"S","character":"Anna","isEmpty":true}]})");
    });
    eng::LogCapture log;
    PlayLevel(150);
    EXPECT_TRUE(log.Contains("\"Clue_L150\"", eng::LogLevel::Error));
    EXPECT_EQ(GameScreenManager::CurrentScreenType, ScreenType::ScreenHome);
    EXPECT_TRUE(Zembra::GUI::PopupMessage::Instance.Live());
    EXPECT_FALSE(LevelControl::LevelControlInstance.Live());
    EXPECT_EQ(client_->UInfo->ListGTTGs->front().Val, 5);
}

}  // namespace
