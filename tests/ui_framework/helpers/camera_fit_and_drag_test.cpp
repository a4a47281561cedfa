// Camera fit, the banner-aware rectangles and strip, and the two drags.

#include "ui_framework/helpers/camera_fit_and_drag.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "../kit_fixture.hpp"
#include "ui_framework/helpers/banner_ads_adaptive.hpp"
#include "ui_framework/helpers/ui_manager.hpp"

namespace {

using eng::Vec2;
using eng::Vec3;

using CameraFit = kittest::KitTest;

// The expected sizes follow max(10.8, 5.4 x height / width). 1080x2400 gives 5.4 x 2400 / 1080 =
// 12, which keeps the half width at 5.4 as on a 1080x2160 screen. 1080x1920 would give 9.6, so
// 10.8 holds and more width is seen.
TEST_F(CameraFit, NarrowScreensKeepTheWidthOfAOneToTwoScreen) {
    eng::Camera* cam = MakeCamera(7);
    auto* fitter = cam->GetNode()->AddComponent<OrthographicCameraFitter>();
    eng::Screen::SetSize(1080, 2160);  // the remembered size: never fitted
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
    // The cache already holds the size for a 1:2 screen, while the camera keeps the 7 it was made
    // with.
    EXPECT_FLOAT_EQ(OrthographicCameraFitter::OrthographicSizeCache, 10.8f);
    const std::pair<Vec2, float> cases[] = {{{1080, 2400}, 12}, {{1440, 2560}, 10.8f}, {{1080, 1920}, 10.8f}};
    for (const auto& [size, expected] : cases) {
        eng::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        Step();  // refitted in the next frame
        EXPECT_NEAR(cam->orthographicSize, expected, 1e-4) << size.x << "x" << size.y;
        EXPECT_FLOAT_EQ(OrthographicCameraFitter::OrthographicSizeCache, cam->orthographicSize);
    }
    eng::Screen::SetSize(0, 1920);  // no area: left as it was
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.8f);
    // The empty size is still remembered although nothing was fitted to it.
    EXPECT_EQ(fitter->lastWidth, 0);
}

TEST_F(CameraFit, BannerRectanglesLeaveTheFixedBannerHeightAndOneStripIsMade) {
    int w = 0, h = 0;
    BannerAdsCustomSize::GetBannerSizeInPixelByDeviceScreen(w, h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 150);
    UIBannerAdsAdaptive::RegisterTemplates();
    eng::Canvas* canvas = MakeCanvas();
    eng::Node* top = canvas->GetNode()->CreateChild("Top");
    top->AddComponent<eng::RectTransform>();
    // The strip ends up as a child of this layer, so the layer must be set before ShowBgBanner is
    // called.
    canvas->GetNode()->AddComponent<UIManager>()->UILayerTop = top;

    eng::RectTransform* page = MakeRect(canvas->GetNode(), "Page", {100, 100});
    // Adding the component adapts the page at once, with no frame in between: it is stretched over
    // its parent and its bottom edge is raised by the 150 pixels of the banner.
    page->GetNode()->AddComponent<UIBannerAdsAdaptive>();
    EXPECT_EQ(page->AnchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(page->AnchorMax(), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(page->OffsetMin().y, 150);

    UIBannerAdsAdaptive::SetUIAdaptives();
    UIBannerAdsAdaptive::ShowBgBanner();
    ASSERT_TRUE(UIBannerAdsAdaptive::bannerBg.Live());
    EXPECT_EQ(top->ChildCount(), 1u);
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(top->GetChild(0))->Size().y, 150);

    // The page gets its full height back within the call, but the strip is counted as gone only
    // after the next frame.
    UIBannerAdsAdaptive::SetUIRemoveADs();
    EXPECT_EQ(page->OffsetMin(), (Vec2{0, 0}));
    Step();
    EXPECT_EQ(top->ChildCount(), 0u);
    // The page must leave the static list when it is destroyed, or later calls that walk the list
    // would meet a dead entry.
    eng::DestroyImmediate(page->GetNode());
    EXPECT_TRUE(UIBannerAdsAdaptive::uiAdaptives.empty());
}

// A board under a drag with the hooks of a zoomed play screen installed.
class BoardDrag : public kittest::KitTest {
protected:
    // The hooks are static and capture this fixture, so they must be cleared before it goes away.
    // They stay installed while the base class tears the scene down.
    void TearDown() override {
        KitTest::TearDown();
        SmoothObjectDrag::ResetForTests();
    }
    void SetUp() override {
        KitTest::SetUp();
        board = eng::Node::Create("Board");
        drag = eng::Node::Create("Drag")->AddComponent<SmoothObjectDrag>();
        drag->dragSpeed = 30;
        // The lambdas read the fixture's fields when they are called, so a test can change zoom or
        // area after SetUp and the drag sees the new value.
        SmoothObjectDrag::zoomValue = [this] { return zoom; };
        SmoothObjectDrag::findRootLevel = [this] { return board; };
        SmoothObjectDrag::levelAreaSafe = [this] { return std::optional<LevelAreaSafe>(area); };
    }
    /// Presses the mouse at x = 100 and moves it by `dx` over one frame.
    void MouseDrag(float dx) {
        // Two frames are needed: the first sees the press and its start point, the second sees the
        // movement. The button stays down, so a test that wants a release must do it itself.
        eng::Input::SetMousePosition({100, 100});
        eng::Input::SetMouseButton(0, true);
        Step();
        eng::Input::SetMousePosition({100 + dx, 100});
        Step();
    }

    eng::Node* board = nullptr;
    SmoothObjectDrag* drag = nullptr;
    float zoom = 1;
    // Wide enough that the limits play no part unless a test narrows them; a drag of 300 pixels
    // carries the board to 75.
    LevelAreaSafe area{-1000, 1000, -1000, 1000};
};

// At the default zoom of 1 the same movement would bring the board to x = 75, so only the zoom
// hook can hold it still here.
TEST_F(BoardDrag, AZoomedOutBoardDoesNotMove) {
    zoom = 0;
    MouseDrag(300);
    EXPECT_EQ(board->Position(), Vec3::Zero());
}

TEST_F(BoardDrag, ADragThatStartsOnTheUiDoesNotMoveTheBoard) {
    eng::Node::Create("EventSystem")->AddComponent<eng::EventSystem>();
    MakeImage(MakeCanvas()->GetNode(), "Button", {400, 400});  // the screen centre (540, 960)
    Step();
    // Both the press and the move by 100 stay within the 400 x 400 image around the screen centre.
    eng::Input::PressTouch(0, {540, 960});
    Step();
    eng::Input::MoveTouch(0, {640, 960});
    Step();
    EXPECT_FALSE(drag->isDragging);
    EXPECT_EQ(board->Position(), Vec3::Zero());
}

TEST_F(BoardDrag, AReleasedFlingSlidesAtMostDragSpeedPerFrameAndStops) {
    MouseDrag(300);
    const float dt = 1.0f / 60;
    // 300 x 30 / 60 = 150.
    const float speed = 300 * 30 * dt;  // mouse velocity: movement x dragSpeed x dt
    EXPECT_NEAR(drag->velocity.x, speed, 1e-3);
    // The board covers dragSpeed x dt of the velocity per frame, at most all of it: 150 x 0.5 =
    // 75.
    const float dragged = speed * std::fmin(30 * dt, 1.0f);
    EXPECT_NEAR(board->Position().x, dragged, 1e-3);

    eng::Input::SetMouseButton(0, false);
    Step();
    EXPECT_FALSE(drag->isDragging);
    // The slide moves by 0.5 to 75.5, however large the velocity of 150 still is.
    EXPECT_NEAR(board->Position().x, dragged + 30 * dt, 1e-3);  // capped at dragSpeed x dt
    // The velocity loses 5 x dt of itself per frame, here from 150 to 137.5. At that rate it is
    // below 0.011 after roughly 110 frames, well inside the 600 that follow.
    EXPECT_NEAR(drag->velocity.x, speed * (1 - 5 * dt), 1e-3);
    Steps(600);
    const float rest = board->Position().x;
    EXPECT_LT(std::fabs(drag->velocity.x), 0.011f);
    Steps(10);
    EXPECT_FLOAT_EQ(board->Position().x, rest);
    EXPECT_EQ(board->Position().z, 0);
}

TEST_F(BoardDrag, ReleasedOutsideItsLimitsItSpringsBackThenStops) {
    area = {-10, 10, -10, 10};
    MouseDrag(300);
    const float out = board->Position().x;
    // The drag itself may cross the limit of 10; the pull back is tested from there, so the test
    // stops if the board never got out.
    ASSERT_GT(out, 10);
    eng::Input::SetMouseButton(0, false);
    Step();
    // A sixth of the overshoot is taken back per frame. For out = 75 that is 65 / 6, which leaves
    // the board at about 64.17.
    EXPECT_NEAR(board->Position().x, out - (out - 10) * (10.0f / 60), 1e-3);  // springSpeed x dt of the way
    Steps(600);
    EXPECT_NEAR(board->Position().x, 10, 1e-4);
    Steps(5);
    EXPECT_NEAR(board->Position().x, 10, 1e-4);  // inertia cannot take it out again
}

TEST_F(BoardDrag, TheCameraDragPansAgainstTheMouseWithoutInertia) {
    eng::Camera* cam = MakeCamera(5);
    // Nothing hands this camera to SmoothCameraDrag, so it has to be the main one to be found.
    cam->SetMain(true);
    auto* pan = eng::Node::Create("Pan")->AddComponent<SmoothCameraDrag>();
    eng::Input::SetMousePosition({100, 100});
    eng::Input::SetMouseButton(0, true);
    Step();
    eng::Input::SetMousePosition({160, 100});
    Step();
    // 60 pixels to the right move the camera 60 x 2 / 60 = 2 units to the left; the depth of -10
    // must survive the move.
    EXPECT_NEAR(cam->GetNode()->Position().x, -60 * 2 / 60.0f, 1e-4);
    EXPECT_FLOAT_EQ(cam->GetNode()->Position().z, -10);
    eng::Input::SetMouseButton(0, false);
    Steps(3);
    // Three frames after the release the camera is still where the drag left it, unlike the board,
    // which slides on.
    EXPECT_NEAR(cam->GetNode()->Position().x, -2, 1e-4);
    EXPECT_EQ(pan->velocity, Vec3::Zero());
}

}  // namespace
