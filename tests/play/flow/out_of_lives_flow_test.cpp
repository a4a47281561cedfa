// A level played through the real input path until the hearts run out: played on for gold and
// won, or given up with its losses taken once.

#include <gtest/gtest.h>

#include "play/popups/popup_out_of_lives.hpp"
#include "tests/play/popup_flow_fixture.hpp"

namespace {

class OutOfLivesFlowTest : public playtest::PopupFlowTest {
protected:
    void SetUp() override {
        PopupFlowTest::SetUp();
        PlayAnalytics::logLevelComplete = [this](int level, int, int, int hearts) {
            events_.push_back("level_complete " + std::to_string(level) + " hearts " + std::to_string(hearts));
        };
        ConfigManager::OtherConfig.GoldPricePlayOn = 100;
        hearts_->SetData(2);
        level_ = LoadLevel(1);
        Step();  // the level starts: clue rows, then the cards
        Build({"Anna", "Ben"});
        anna_ = level_->GetSeat("Anna")->GetNode()->Position();
        ben_ = level_->GetSeat("Ben")->GetNode()->Position();
    }
    /// Anna dropped on Ben's seat, then time for the card to come back.
    void WrongDrop() {
        DragOnto(0, ben_.x, ben_.y);
        Steps(90);
    }
    static bool OutOfLivesOpen() { return GamePopupBase::IsOpen(PopupOutOfLives::Instance); }

    LevelControl* level_ = nullptr;
    eng::Vec3 anna_, ben_;
};

TEST_F(OutOfLivesFlowTest, HeartsRunOutThePlayerPlaysOnForGoldAndWins) {
    Hold("Gold", 250);
    SetEnergy(4);
    WrongDrop();
    EXPECT_FALSE(OutOfLivesOpen());
    WrongDrop();
    ASSERT_TRUE(OutOfLivesOpen());
    EXPECT_EQ(hearts_->Heal, 0);
    Press(PopupOutOfLives::Instance.Get(), "btnPlayOnNormal");
    EXPECT_EQ(Held("Gold"), 150);
    EXPECT_EQ(hearts_->Heal, 2);
    EXPECT_FALSE(OutOfLivesOpen());
    Steps(30);
    DragOnto(0, anna_.x, anna_.y);
    DragOnto(1, ben_.x, ben_.y);
    EXPECT_TRUE(screen_->LevelWon());
    EXPECT_EQ(events_,
              (std::vector<std::string>{"spend PlayOnGold Gold 100", "resource 0 Sink PlayOnGold Gold Gold 100",
                                        "level_complete 1 hearts 2", "level_log 1 Normal Pass"}));
    EXPECT_EQ(Energy(), 4);  // playing on and winning spend no energy
}

TEST_F(OutOfLivesFlowTest, GivingUpTakesTheLossesOnceHoweverOftenItIsPressed) {
    Hold("ExtraLife", 1);
    SetEnergy(4);
    hearts_->SetData(2);  // 3 hearts with the extra life
    for (int i = 0; i < 3; ++i) WrongDrop();
    ASSERT_TRUE(OutOfLivesOpen());
    PopupOutOfLives* popup = PopupOutOfLives::Instance.Get();
    EXPECT_EQ(std::count_if(popup->lifeIcons.begin(), popup->lifeIcons.end(),
                            [](const auto& icon) { return icon->ActiveSelf(); }),
              3);
    Press(popup, "btnLetMeFail");
    Steps(3);
    Press(popup, "btnLetMeFail");
    Press(popup, "btnLetMeFail");
    EXPECT_FALSE(OutOfLivesOpen());
    // Another wrong drop on the same level opens the popup again; giving up again takes nothing.
    Steps(30);
    WrongDrop();
    ASSERT_TRUE(OutOfLivesOpen());
    Press(PopupOutOfLives::Instance.Get(), "btnLetMeFail");
    Press(PopupOutOfLives::Instance.Get(), "btnLetMeFail");
    EXPECT_EQ(Energy(), 3);
    EXPECT_EQ(Held("ExtraLife"), 0);
    EXPECT_EQ(Count("level_fail 1 2 0 0"), 1u);
    EXPECT_EQ(Count("level_log 1 Normal Fail"), 1u);
    EXPECT_EQ(events_.size(), 2u);
}

}  // namespace
