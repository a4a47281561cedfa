// The hearts row and the win test.

#include <gtest/gtest.h>

#include "play/flow/level_area_safe.hpp"
#include "play/flow/play_analytics.hpp"
#include "tests/play/play_screen_fixture.hpp"
#include "ui_framework/helpers/camera_fit_and_drag.hpp"

namespace {

// Drives the play screen's hearts row, win test, zoom and pan limits directly, without pointer
// input. SetData builds the row from the base hearts plus the ExtraLife record, and BreakHeat then
// takes hearts from it one at a time. LoadClues must come before SetCharacterClueDone, which
// reports placed names until the last open clue is finished and the analytics hooks fire. Zoom and
// panning share the level's parent node: OnZoom moves it and asks for new bounds, while
// LevelAreaSafe measures the limits that the board drag reads through hooks.
class HeartsWinTest : public playtest::PlayScreenTest {
protected:
    // Keeps row order, so comparing the whole vector checks which heart broke as well as how many.
    std::vector<bool> LiveHearts() const {
        std::vector<bool> out;
        for (const auto& life : hearts_->uiLifes) out.push_back(life->Live);
        return out;
    }
};

TEST_F(HeartsWinTest, RowHasTwoHeartsPlusTheExtraLivesHeld) {
    struct Case {
        int64_t extra;
        int heal;
        float width;
    };
    // Heart count is 2 plus the extras, and a negative record counts as none. The width grows by
    // 64 per heart: 2 hearts give 174, and 5 give 174 + 3 * 64 = 366.
    for (const Case& c : {Case{0, 2, 174}, Case{3, 5, 366}, Case{-2, 2, 174}}) {
        SCOPED_TRACE(c.extra);
        Hold("ExtraLife", c.extra);
        hearts_->SetData(2);
        Step();
        EXPECT_EQ(hearts_->Heal, c.heal);
        EXPECT_EQ(hearts_->uiLifes.size(), static_cast<size_t>(c.heal));
        EXPECT_FLOAT_EQ(hearts_->rectTransform->SizeDelta().x, c.width);
        EXPECT_FALSE(hearts_->uiLifes[0]->isExtraLife);
        // Extra hearts sit at the end of the row, so the last one is an extra exactly when extras
        // are held.
        EXPECT_EQ(hearts_->uiLifes.back()->isExtraLife, c.extra > 0);
        EXPECT_FLOAT_EQ(hearts_->uiLifes[0]->Mark()->GetColor().a, 0);
    }
}

TEST_F(HeartsWinTest, WrongDropsBreakHeartsInRowOrderUntilNoneIsLeft) {
    Hold("ExtraLife", 1);
    hearts_->SetData(2);
    LevelControl* level = LoadLevel(1);
    Step();
    Seat* seat = level->GetSeat("Ben");
    screen_->BreakHeat(seat);
    // The heart stops being live at once, while its flight and the lost mark take up to 60 more
    // frames. Logic that needs the count must not wait for the animation.
    EXPECT_EQ(LiveHearts(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(hearts_->layerOnTop->ChildCount(), 1u);  // the heart in flight
    Steps(40);
    EXPECT_FALSE(hearts_->layerOnTop->GetChild(0)->ActiveSelf());
    Steps(20);
    EXPECT_FLOAT_EQ(hearts_->uiLifes[0]->Mark()->GetColor().a, 1);  // the lost mark shows
    screen_->BreakHeat(seat);
    eng::LogCapture log;
    screen_->BreakHeat(seat);
    EXPECT_EQ(hearts_->Heal, 0);
    EXPECT_EQ(LiveHearts(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Held("ExtraLife"), 1);  // extra lives are not taken here
}

TEST_F(HeartsWinTest, WinTestRunsOncePerLevel) {
    int completes = 0, records = 0;
    PlayAnalytics::logLevelComplete = [&](int level, int, int, int hearts) {
        ++completes;
        EXPECT_EQ(level, 1);
        EXPECT_EQ(hearts, 2);
    };
    PlayAnalytics::levelLog = [&](int, int, int wave, const std::string&, bool pass) {
        ++records;
        EXPECT_EQ(wave, 0);
        EXPECT_TRUE(pass);
    };
    hearts_->SetData(2);
    screen_->LoadClues([] { ClueConfig c; c.Clues = {"<name=Anna> left of <name=Ben>", "<name=Cara>"}; return c; }());
    Step();
    screen_->SetCharacterClueDone("Anna");
    screen_->SetCharacterClueDone("Cara");
    // Two of the three names are placed, but the first clue also names Ben, so it is still open
    // and nothing is reported.
    EXPECT_EQ(completes, 0);
    screen_->SetCharacterClueDone("Ben");
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(screen_->LevelWon());
    // Cara was already reported, so neither this repeat nor the direct check below may raise the
    // counts above 1.
    screen_->SetCharacterClueDone("Cara");  // the eraser judging names placed earlier
    screen_->CheckLevelComplete();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(records, 1);
    // The next level may be won again.
    screen_->LoadClues([] { ClueConfig c; c.Clues = {"<name=Dan>"}; return c; }());
    // Loading new clues clears the won state. Without that, finishing this single-name clue would
    // leave the count at 1.
    screen_->SetCharacterClueDone("Dan");
    EXPECT_EQ(completes, 2);
}

}  // namespace

namespace {

class ZoomTest : public playtest::PlayScreenTest {};

TEST_F(ZoomTest, ZoomingOutMovesTheBoardBackFirstAndDefaultsReset) {
    LevelControl* level = LoadLevel(1);
    Step();
    eng::Node* sliderNode = screen_->GetNode()->CreateChild("Zoom");
    sliderNode->AddComponent<eng::RectTransform>();
    auto* slider = sliderNode->AddComponent<eng::Slider>();
    slider->SetMaxValue(4);
    screen_->zoomSlider = slider;
    int bounds = 0;
    play::LevelAreaSafe::GetBoundByZoom = [&] { ++bounds; };
    eng::Node* root = level->GetNode()->Parent();
    // Setting the value without notifying leaves the explicit OnZoom call as the one trigger,
    // which keeps the bounds count at one per call.
    slider->SetValueWithoutNotify(4);
    screen_->OnZoom(slider);
    // With a slider maximum of 4, each slider unit is worth 0.4 of zoom: 4 gives 1.6 and 2 gives
    // 0.8.
    EXPECT_FLOAT_EQ(screen_->Zoom, 1.6f);
    root->SetPosition({2, -1, 0});  // panned while zoomed in
    slider->SetValueWithoutNotify(2);
    screen_->OnZoom(slider);
    EXPECT_FLOAT_EQ(screen_->Zoom, 0.8f);
    // Zoom fell from 1.6 to 0.8, a ratio of 0.5, so the board's offset (2, -1) shrinks to (1,
    // -0.5).
    EXPECT_NEAR(root->Position().x, 1, 1e-5);  // half the distance kept
    EXPECT_NEAR(root->Position().y, -0.5f, 1e-5);
    slider->SetValueWithoutNotify(3);
    screen_->OnZoom(slider);  // zooming in leaves the board where it is
    EXPECT_NEAR(root->Position().x, 1, 1e-5);
    EXPECT_EQ(bounds, 3);
    screen_->SetZoomDef();
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_EQ(screen_->Zoom, 0);
}

}  // namespace

namespace {

class PanLimitsTest : public playtest::PlayScreenTest {};

TEST_F(PanLimitsTest, LimitsComeFromThePlayAreaThroughBothCamerasAndFeedTheBoardDrag) {
    eng::Node* mainNode = eng::Node::Create("Main");
    mainNode->SetPosition({0, 0, -10});
    auto* mainCam = mainNode->AddComponent<eng::Camera>();
    mainCam->orthographicSize = 5;
    eng::Node* areaNode = scene_->CreateChild("LevelAreaSafe");
    auto* area = areaNode->AddComponent<play::LevelAreaSafe>();
    area->maincamera = mainCam;
    area->uicamera = UIManager::UIManagerInstance->UICamera;
    // UI camera (size 10): viewport (0.144, 0.2) and (0.856, 0.8); main camera (size 5): (-2, -3), (2, 3).
    area->rect1 = areaNode->CreateChild("Rect1")->AddComponent<eng::RectTransform>();
    area->rect1->GetNode()->SetPosition({-4, -6, 0});
    eng::Node* r2 = areaNode->CreateChild("Rect2");
    area->rect2 = r2->AddComponent<eng::RectTransform>();
    area->rect2->GetNode()->SetPosition({4, 6, 0});
    LevelControl* level = LoadLevel(1);
    Steps(4);  // the level asks for the limits two frames after it starts
    ASSERT_NE(level->GetNode()->Find("CheckPoint_1"), nullptr);
    // Each corner goes from world to viewport through the UI camera and back to world through the
    // main camera. Half the camera size means half the distances, so corners at (-4, -6) and (4,
    // 6) become (-2, -3) and (2, 3), an area of 4 by 6.
    EXPECT_NEAR(area->sizeMap.x, 4, 1e-3);
    EXPECT_NEAR(area->sizeMap.y, 6, 1e-3);
    EXPECT_NEAR(area->Ymax, 3, 1e-3);
    EXPECT_NEAR(area->Ymin, -3, 1e-3);
    // 5 * 0.5625 = 2.8125 is half the main camera's view width, so the limit is 2 - 2.8125 =
    // -0.8125.
    EXPECT_NEAR(area->Xmax, 2 - 5 * 0.5625f, 1e-3);
    // A zoom re-centres on the board's position; the size stays as measured.
    level->GetNode()->Parent()->SetPosition({1, 0.5f, 0});
    play::LevelAreaSafe::GetBoundByZoom();
    // The board's y of 0.5 plus half the measured height, 3, gives 3.5.
    EXPECT_NEAR(area->Ymax, 3.5f, 1e-3);
    EXPECT_NEAR(area->sizeMap.y, 6, 1e-3);
    // The kit's board drag reads the play screen through the hooks.
    ASSERT_TRUE(SmoothObjectDrag::levelAreaSafe && SmoothObjectDrag::findRootLevel && SmoothObjectDrag::zoomValue);
    EXPECT_NEAR(SmoothObjectDrag::levelAreaSafe()->Ymax, 3.5f, 1e-3);
    EXPECT_EQ(SmoothObjectDrag::findRootLevel(), level->GetNode()->Parent());
    // Zoom changes after the hooks were installed, so the hook has to read the current value on
    // each call.
    screen_->Zoom = 0.8f;
    EXPECT_FLOAT_EQ(SmoothObjectDrag::zoomValue(), 0.8f);
}

}  // namespace
