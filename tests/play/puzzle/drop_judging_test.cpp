// Drop judging: the nearest seat in the fixed step, the three outcomes of a drop and the play
// camera's fit (whole levels through the real input path are in tests/play/e2e).

#include <gtest/gtest.h>

#include "engine/board2d/camera.hpp"
#include "engine/core/mathf.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/puzzle/game_control.hpp"
#include "tests/play/play_screen_fixture.hpp"
#include "ui_framework/helpers/camera_fit_and_drag.hpp"
#include "ui_framework/helpers/safe_area.hpp"

namespace {

using eng::Input;
using eng::Vec2;

// Left and Right lie 0.5 either side of the origin, so a card at (0, 0) is equally near to both.
// Far is already filled by Cara. Trap is empty but names no character, so no card in these tests
// is right for it.
constexpr const char* kTwoSeatsTouching = R"({"emojiCorrect":["C"],"emojiWrong":["W"],
  "seats":[{"name":"Left","x":-0.5,"y":0,"character":"Anna","isEmpty":true},
           {"name":"Right","x":0.5,"y":0,"character":"Ben","isEmpty":true},
           {"name":"Far","x":5,"y":0,"character":"Cara","isEmpty":false},
           {"name":"Trap","x":-5,"y":0,"character":"","isEmpty":true}]})";

// Drives the judging by hand: a test instantiates a small level, places a card with Hover and
// drops it with Release. Touches and the gesture filter are left out, so a failure here points to
// the judging itself.
class DropJudgingTest : public playtest::PlayScreenTest {
protected:
    LevelControl* Instantiate(const std::string& json) {
        auto tpl = LevelAsset::Build("Level/Test", json);
        return tpl->Instantiate(manager_->LevelRoot())->GetComponent<LevelControl>();
    }
    static Seat* SeatAt(LevelControl* level, const std::string& node) {
        return level->GetNode()->Find(node)->GetComponent<Seat>();
    }
    // Selects `card` at world (x, y) and runs one nearest-seat test.
    void Hover(UICharacter* card, float x, float y) {
        // Setting the selection directly replaces the pull gesture. No frame runs between placing
        // the card and the test, so nothing can move it away from (x, y) first.
        UICharacter::CharacterSelection = card;
        card->GetNode()->SetPosition({x, y, 0});
        control_->FindSeatNearest();
    }
    void Release(UICharacter* card) {
        card->OnPointerUp();
        // Stands for the fixed step that follows a release, so the checks after it see the seats
        // once the nearest-seat test has run without a dragged card.
        control_->FindSeatNearest();
    }
};

TEST_F(DropJudgingTest, NearestSeatPreviewsTheCardAndTheFirstListedWinsATie) {
    LevelControl* level = Instantiate(kTwoSeatsTouching);
    Build({"Cara"});
    Step();
    UICharacter* card = Card("Cara");
    // Set by hand so the preview has a picture at once, without waiting for the card's own
    // portrait to load.
    card->Avatar->SetSprite(LevelAsset::CharacterSprite("Cara"));
    Hover(card, 0, 0);  // both seats at 0.25
    EXPECT_EQ(control_->SeatNearest(), SeatAt(level, "Left"));
    EXPECT_TRUE(SeatAt(level, "Left")->Holder->ActiveSelf());
    EXPECT_EQ(SeatAt(level, "Left")->AvaSpriteRenderer->sprite->Name(), "Cara");
    // Right is 0.1 away (0.01 squared) and Left 1.1 (1.21 squared). The preview must move along
    // with the nearest seat, leaving Left hidden again.
    Hover(card, 0.6f, 0);
    EXPECT_EQ(control_->SeatNearest(), SeatAt(level, "Right"));
    EXPECT_FALSE(SeatAt(level, "Left")->Holder->ActiveSelf());
    EXPECT_TRUE(SeatAt(level, "Right")->Holder->ActiveSelf());
    Hover(card, 0, 3);  // off every seat
    // The nearest seat also has to be within reach: at (0, 3) the closest two are 9.25 away in
    // squared distance, and neither is chosen.
    EXPECT_EQ(control_->SeatNearest(), nullptr);
    EXPECT_FALSE(SeatAt(level, "Right")->Holder->ActiveSelf());
    Hover(card, 5, 0.2f);  // a filled seat: near, but no preview change
    EXPECT_EQ(control_->SeatNearest(), SeatAt(level, "Far"));
    EXPECT_TRUE(SeatAt(level, "Far")->Holder->ActiveSelf());
    UICharacter::CharacterSelection = nullptr;
    control_->FindSeatNearest();
    EXPECT_EQ(control_->SeatNearest(), nullptr);
    EXPECT_TRUE(SeatAt(level, "Far")->Holder->ActiveSelf());  // a filled seat keeps its picture
}

TEST_F(DropJudgingTest, RightDropSeatsTheCardAndMarksTheClue) {
    client_->UInfo->Progress->CurLevel = 0;
    LevelControl* level = Instantiate(kTwoSeatsTouching);
    Step();  // the level's own start loads the first level's clues; these replace them
    screen_->LoadClues([] { ClueConfig c; c.Clues = {"<name=Anna> left of <name=Ben>", "<name=Cara>"}; return c; }());
    Step();
    // The counter is static, so it is set to zero after loading to make the 1 and 2 below exact.
    GameManager::completedChar = 0;
    UICharacter* card = Card("Anna");
    // 0.1 left of the seat that expects Anna: a drop needs to be near, not exact.
    Hover(card, -0.6f, 0);
    Release(card);
    Seat* seat = SeatAt(level, "Left");
    EXPECT_FALSE(seat->isEmpty);
    EXPECT_TRUE(seat->nameGroup->ActiveSelf());
    // Full opacity marks a seated character; a seat reset after a wrong drop goes back to 0.6.
    EXPECT_FLOAT_EQ(seat->AvaSpriteRenderer->color.a, 1);
    EXPECT_EQ(card->GetNode()->Parent(), views_->seatHolders.Get());
    EXPECT_TRUE(card->isSited);
    EXPECT_EQ(GameManager::completedChar, 1);
    EXPECT_EQ(clues_->uiClues[0]->Clue()->characterDoneCount(), 1);  // Anna of {Anna, Ben}
    EXPECT_EQ(clues_->uiClues[1]->Clue()->characterDoneCount(), 0);
    // A prefilled seat accepts its own character too: the judgement compares names only.
    Card("Cara")->GetNode()->SetPosition({5, 0, 0});
    Hover(Card("Cara"), 5, 0);
    Release(Card("Cara"));
    EXPECT_TRUE(Card("Cara")->isSited);
    EXPECT_EQ(GameManager::completedChar, 2);
}

TEST_F(DropJudgingTest, WrongDropOnAnEmptySeatHidesTheCardForASecondThenSendsItBack) {
    // Two ways of being wrong for Anna: Right expects Ben, and Trap expects nobody. Both must be
    // handled alike.
    for (const char* target : {"Right", "Trap"}) {
        SCOPED_TRACE(target);
        LevelControl* level = Instantiate(kTwoSeatsTouching);
        Build({"Anna"});
        UICharacter* card = Card("Anna");
        Seat* seat = SeatAt(level, target);
        const eng::Vec3 at = seat->GetNode()->Position();
        Hover(card, at.x, at.y);
        Release(card);
        EXPECT_FALSE(card->GetNode()->ActiveSelf());
        // The seat stays empty after a wrong drop, so the right character can still be placed
        // there.
        EXPECT_TRUE(seat->isEmpty);
        EXPECT_EQ(seat->AvaSpriteRenderer->GetNode()->ChildCount(), 1u);  // one wrong emoji
        // A second is 60 frames. The card must still be hidden after 59, and the two further
        // frames take the test past the moment it returns.
        Steps(59);
        EXPECT_FALSE(card->GetNode()->ActiveSelf());
        Steps(2);
        EXPECT_TRUE(card->GetNode()->ActiveSelf());
        EXPECT_FALSE(seat->Holder->ActiveSelf());
        EXPECT_FLOAT_EQ(seat->AvaSpriteRenderer->color.a, 0.6f);
        // Leaves time for the slide home. A local position of zero means that the card is back in
        // its slot.
        Steps(25);
        EXPECT_NEAR(card->GetNode()->LocalPosition().Magnitude(), 0, 1e-4);
        EXPECT_FALSE(card->isSited);
        // The next round builds the same seats at the same places. With the old level still there,
        // the nearest-seat test could pick one of its seats instead.
        eng::Destroy(level->GetNode());
        Step();
    }
}

TEST_F(DropJudgingTest, DelayedResetLeavesASeatFilledMeanwhileAlone) {
    LevelControl* level = Instantiate(kTwoSeatsTouching);
    Build({"Anna", "Ben"});
    Seat* seat = SeatAt(level, "Right");
    Hover(Card("Anna"), 0.5f, 0);
    Release(Card("Anna"));
    // Anna's wrong drop starts a one-second delay, due at frame 60. Ben takes the same seat at
    // frame 10, and the 60 frames after that run to frame 70, beyond the point where the reset
    // fires.
    Steps(10);
    Hover(Card("Ben"), 0.5f, 0);
    Release(Card("Ben"));
    Steps(60);
    EXPECT_FALSE(seat->isEmpty);
    EXPECT_TRUE(seat->Holder->ActiveSelf());
    // The late reset would have hidden the picture and set the opacity to 0.6. It must skip a seat
    // that is no longer empty, yet still bring Anna's card back.
    EXPECT_FLOAT_EQ(seat->AvaSpriteRenderer->color.a, 1);
    EXPECT_TRUE(Card("Anna")->GetNode()->ActiveSelf());  // back in the strip
}

TEST_F(DropJudgingTest, OtherDropsSendTheCardBackAndCostNothing) {
    LevelControl* level = Instantiate(kTwoSeatsTouching);
    Build({"Anna"});
    UICharacter* card = Card("Anna");
    struct Case {
        const char* name;
        float x, y;
    };
    // Unlike a wrong drop on an empty seat, neither of these hides the card: it stays visible and
    // slides straight home, with no emoji on the seat.
    for (const Case& c : {Case{"a filled seat of another character", 5, 0}, Case{"no seat near", 0, 4}}) {
        SCOPED_TRACE(c.name);
        Hover(card, c.x, c.y);
        Release(card);
        EXPECT_TRUE(card->GetNode()->ActiveSelf());
        EXPECT_EQ(SeatAt(level, "Far")->AvaSpriteRenderer->GetNode()->ChildCount(), 0u);  // no emoji
        Steps(25);
        EXPECT_NEAR(card->GetNode()->LocalPosition().Magnitude(), 0, 1e-4);
    }
}

TEST_F(DropJudgingTest, CameraFitFollowsBannerSafeAreaAndZoom) {
    // The base size for the sums below: half the view height, so 20 world units span the 1920
    // pixels of the screen.
    OrthographicCameraFitter::OrthographicSizeCache = 10;
    eng::Screen::SetSafeArea(eng::Rect(0, 0, 1080, 1824));  // 96 pixels unsafe at the top
    eng::Node* mainNode = eng::Node::Create("Main");
    auto* mainCam = mainNode->AddComponent<eng::Camera>();
    mainCam->SetMain(true);
    auto* uiCam = UIManager::UIManagerInstance->UICamera.Get();
    struct Case {
        bool banner;
        float zoom;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 0}, Case{true, 1.5f}}) {
        SCOPED_TRACE(c.banner ? "banner" : "no banner");
        ZembraSafeAreaWithBannerHelper::hasBanner = c.banner;
        screen_->Zoom = c.zoom;
        // Declared inside the loop so that each case has to write its own log lines.
        eng::LogCapture log;
        control_->AdjustPlayCameraFitSafeAreaAndBannerAd();
        const float b = c.banner ? ZembraSafeAreaWithBannerHelper::GetBannerHeightInPixel() : 0;
        // (96 + 150) / 1920 of 10 is 1.28125, so the size with a banner is 11.28125. Without one
        // it stays 10, although the safe area is cut in both cases.
        const float offset = 10 * ((1920 - 1824 + 150) / 1920.0f);
        EXPECT_NEAR(control_->NewCameraSize(), c.banner ? 10 + offset : 10, 1e-4);
        // The banner's height turned into world units, at 20 units to 1920 pixels. The camera
        // moves down by that much, which lifts the board on the screen; with no banner, b is 0 and
        // the camera stays.
        EXPECT_NEAR(control_->NewCameraPos().y, -2 * b * 10 / 1920, 1e-4);
        EXPECT_EQ(control_->NewCameraPos().z, -10);
        EXPECT_TRUE(log.Contains("OrthographicCameraFitter.OrthographicSizeCache 10", eng::LogLevel::Info));
        EXPECT_TRUE(log.Contains("newCameraSize", eng::LogLevel::Info));
        // The cameras are read after a frame has passed, whereas the computed size and position
        // above are available straight after the call.
        Step();
        for (eng::Camera* cam : {mainCam, uiCam}) {
            // Zoom is taken off the fitted size and is not part of NewCameraSize: 11.28125 - 1.5 =
            // 9.78125 in the last case. The main and UI cameras must agree, or cards and seats
            // would no longer line up.
            EXPECT_NEAR(cam->orthographicSize, control_->NewCameraSize() - c.zoom, 1e-4);
            EXPECT_NEAR(cam->GetNode()->Position().y, control_->NewCameraPos().y, 1e-4);
        }
    }
    // Both values are static and would carry over into later tests.
    ZembraSafeAreaWithBannerHelper::hasBanner = false;
    OrthographicCameraFitter::OrthographicSizeCache = 0;
}

}  // namespace
