// The hint and the eraser: counts and unlock levels, a hint tap through the real input path, and
// an eraser on a clue whose characters were partly placed already.

#include <gtest/gtest.h>

#include "play/flow/play_analytics.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/puzzle/power_up_base.hpp"
#include "tests/play/play_screen_fixture.hpp"

namespace {

using eng::Input;

// Puts a camera, both power-up buttons and the banner around the play screen, so a test can start
// a power-up by its button and finish it with a touch on the board.
class PowerUpTest : public playtest::PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        eng::Node* mainNode = eng::Node::Create("Main");
        mainNode->SetPosition({0, 0, -10});
        auto* cam = mainNode->AddComponent<eng::Camera>();
        cam->orthographicSize = 10;
        cam->SetMain(true);
        // The hint is open from level 1 and the eraser from level 3, so level 2 serves as the
        // locked case for the eraser.
        ConfigManager::OtherConfig.FeatureLevelRequires["Hint"] = 1;
        ConfigManager::OtherConfig.FeatureLevelRequires["Eraser"] = 3;
        // Starts from an empty inventory, so the two Hold calls decide exactly what the player
        // owns.
        client_->UInfo->ListMaterials = std::make_shared<std::vector<MaterialData>>();
        Hold("Hint", 2);
        Hold("Eraser", 1);
        control_->blackPanel = scene_->CreateChild("BlackPanel");
        hint_ = MakeButton<HintPowerUp>("HintButton", PowerUp::Hint);
        eraser_ = MakeButton<EraserPowerUp>("EraserButton", PowerUp::Eraser);
        hearts_->SetData(2);
        eng::Node* bannerNode = screen_->GetNode()->CreateChild("UsingPowerup");
        banner_ = bannerNode->AddComponent<UIUsingPowerup>();
        banner_->textDes = bannerNode->CreateChild("Text")->AddComponent<eng::Text>();
        screen_->usingPowerup = banner_;
    }
    // The node stays inactive until codeName, the child buttons and the label are set, so the
    // button is never active half wired.
    template <class T>
    T* MakeButton(const std::string& name, PowerUp kind) {
        eng::Node* node = scene_->CreateChild(name);
        node->SetActive(false);
        auto* button = node->AddComponent<T>();
        button->codeName = kind;
        button->addBtn = node->CreateChild("Add");
        button->closeBtn = node->CreateChild("Close");
        button->numLb = node->CreateChild("Num")->AddComponent<eng::Text>();
        node->SetActive(true);
        return button;
    }
    // Press and release get a frame each, so the input code sees a touch begin and then end.
    void Tap(eng::Vec2 screen) {
        Input::PressTouch(0, screen);
        Step();
        Input::ReleaseTouch(0);
        Step();
    }
    // The camera shows 20 units of height on 1920 pixels, which is 96 pixels per unit around the
    // centre (540, 960). A seat at (1, -2) is tapped at (636, 768). A change of orthographicSize
    // must be matched here.
    static eng::Vec2 ScreenOf(const Seat* seat) {
        const eng::Vec3 p = seat->GetNode()->Position();
        return {540 + 96 * p.x, 960 + 96 * p.y};
    }
    // Cards are built for Anna and Ben, the two empty seats of level 1. Cara is prefilled and gets
    // none.
    LevelControl* StartLevelOne() {
        LevelControl* level = LoadLevel(1);
        Step();
        Build({"Anna", "Ben"});
        return level;
    }

    UIUsingPowerup* banner_ = nullptr;
    HintPowerUp* hint_ = nullptr;
    EraserPowerUp* eraser_ = nullptr;
};

TEST_F(PowerUpTest, CountOrAddButtonFromTheUnlockLevel) {
    struct Case {
        const char* name;
        int64_t held;
        int level;
        bool num, add;
    };
    // The levels here count from 1 and are stored as CurLevel minus one. The lock comes before the
    // count: two held erasers stay hidden at level 2.
    const Case cases[] = {
        {"held and unlocked", 2, 3, true, false},
        {"none held: the add button", 0, 3, false, true},
        {"locked: neither", 2, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold("Eraser", c.held);
        client_->UInfo->Progress->CurLevel = c.level - 1;
        eraser_->SetNum();
        EXPECT_EQ(eraser_->numLb->GetNode()->ActiveSelf(), c.num);
        EXPECT_EQ(eraser_->addBtn->ActiveSelf(), c.add);
        if (c.num) {
            EXPECT_EQ(eraser_->numLb->GetText(), "2");
        }
    }
    ConfigManager::OtherConfig.FeatureLevelRequires.erase("Eraser");  // a missing name is never level 0
    // Two erasers are still held from the last case, so a missing entry taken as unlocked would
    // show the count here.
    eraser_->SetNum();
    EXPECT_FALSE(eraser_->addBtn->ActiveSelf());
    EXPECT_FALSE(eraser_->numLb->GetNode()->ActiveSelf());
    // With none held, a tap asks for more instead of starting.
    ConfigManager::OtherConfig.FeatureLevelRequires["Hint"] = 1;
    Hold("Hint", 0);
    hint_->SetNum();
    hint_->OnThisClick();
    EXPECT_FALSE(hint_->Active);
}

TEST_F(PowerUpTest, HintTapSeatsTheSeatsOwnCharacterAndCostsOneHint) {
    LevelControl* level = StartLevelOne();
    hint_->OnThisClick();
    ASSERT_TRUE(hint_->Active);
    EXPECT_TRUE(banner_->isUsing);
    EXPECT_EQ(banner_->textDes->GetText(), "Use_Hint");
    EXPECT_TRUE(level->GetSeat("Anna")->hintGroup->ActiveSelf());
    EXPECT_FALSE(level->GetSeat("Cara")->hintGroup->ActiveSelf());  // prefilled
    // Cara's seat is already filled, so the tap neither uses up nor cancels the hint.
    Tap(ScreenOf(level->GetSeat("Cara")));  // a filled seat: the hint waits on
    EXPECT_TRUE(hint_->Active);
    Tap(ScreenOf(level->GetSeat("Anna")));
    EXPECT_FALSE(hint_->Active);
    EXPECT_FALSE(banner_->isUsing);
    EXPECT_FALSE(level->GetSeat("Anna")->isEmpty);
    EXPECT_FALSE(level->GetSeat("Anna")->hintGroup->ActiveSelf());
    EXPECT_TRUE(Card("Anna")->isSited);
    // The price is paid when the character is seated: 2 held, 1 left. Starting a hint costs
    // nothing, as the cancelled one below shows.
    EXPECT_EQ(Held("Hint"), 1);
    EXPECT_EQ(GameManager::powerUpUse, 1);
    hint_->OnThisClick();
    // Height 1800 is 8.75 units above the centre of the board, away from the seats.
    Tap({540, 1800});  // no seat there: the hint ends, nothing is spent
    EXPECT_FALSE(hint_->Active);
    EXPECT_EQ(Held("Hint"), 1);
}

TEST_F(PowerUpTest, EraserEndsTheHintDimsTheBoardAndFinishesAClueOnce) {
    // Index 2 is level 3, the first one at which SetUp unlocks the eraser.
    client_->UInfo->Progress->CurLevel = 2;
    LevelControl* level = StartLevelOne();
    screen_->LoadClues([] { ClueConfig c; c.Clues = {"<name=Cara>", "<nameAn=Anna,Ben> side by side"}; return c; }());
    Step();
    Build({"Anna", "Ben"});
    int completes = 0;
    PlayAnalytics::logLevelComplete = [&](int, int, int, int) { ++completes; };
    screen_->DoneSeatHideUI("Cara");  // nothing: Cara has no card (prefilled)
    // Finishes the first clue, which leaves the one about Anna and Ben as the open row that the
    // loop below finds.
    screen_->SetCharacterClueDone("Cara");
    hint_->OnThisClick();
    eraser_->OnThisClick();
    EXPECT_FALSE(hint_->Active);  // the hint ended first
    EXPECT_FALSE(level->GetSeat("Anna")->hintGroup->ActiveSelf());
    EXPECT_TRUE(control_->blackPanel->ActiveSelf());
    // The character cards cannot be dragged while a clue is being chosen for the eraser.
    EXPECT_TRUE(UICharacterDragger::BlockInteractive);
    UIClue* open = nullptr;
    for (const auto& row : clues_->uiClues)
        if (!row->Clue()->ClueFinish()) open = row.Get();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->eraserButton->ActiveSelf());
    // Anna was placed by hand before the eraser.
    GameManager::completedChar = 0;
    level->GetSeat("Anna")->CheckSeat("Anna");
    screen_->DoneSeatHideUI("Anna");
    eng::LogCapture log;
    // Seats all names of the clue, including Anna who already sits. The count goes from 1 by hand
    // to 3, past the two characters the level needs.
    open->OnFinishByPowerUp();
    EXPECT_TRUE(log.Contains("eraser: AnnaBen", eng::LogLevel::Info));
    EXPECT_FALSE(level->GetSeat("Ben")->isEmpty);
    EXPECT_EQ(GameManager::completedChar, 3);  // Anna counted again
    EXPECT_EQ(Held("Eraser"), 0);
    // Completion must be reported a single time even though the count runs past the total.
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(control_->blackPanel->ActiveSelf());
    EXPECT_FALSE(UICharacterDragger::BlockInteractive);
}

}  // namespace
