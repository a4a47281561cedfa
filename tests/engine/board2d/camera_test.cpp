/*
 * Verifies the orthographic camera's conversions between screen pixels, viewport fractions and
 * world units, and the bookkeeping that decides which camera is the main one. Conversions depend
 * on the global screen size, the camera's viewport rectangle, its aspect and its node's position
 * and rotation, so tests set these before converting. Enabled cameras on active nodes form a
 * shared list, in the order they woke, from which the main camera is picked.
 */
#include "engine/board2d/camera.hpp"

#include <gtest/gtest.h>

#include "engine/platform/screen.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using eng::Camera;
using eng::Rect;
using eng::Vec3;

// The tolerance suits pixel values: near 2400 neighbouring floats are already about 0.00024 apart,
// so rounding in a conversion rules out exact equality. The label tells which table row failed.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class CameraTest : public testsupport::EngineTest {
protected:
    // The default position puts the world plane z = 0 ten units in front of the camera, so a
    // screen point with z = 10 lands on it.
    Camera* MakeCamera(const char* name, Vec3 position = {0, 0, -10}) {
        eng::Node* n = eng::Node::Create(name);
        n->SetPosition(position);
        return n->AddComponent<Camera>();
    }
};

// One row gives a camera set-up and a pair of points that must convert into each other. The z of
// the screen point is the distance from the camera, and `size` is half the visible height in world
// units.
struct ConversionCase {
    const char* name;
    int screenW, screenH;
    float size;
    float aspect;  // 0: follow the pixel rectangle
    Rect viewport;
    Vec3 cameraPos;
    float rotationZ;
    Vec3 screen;
    Vec3 world;
};

// The half width is size times aspect. On the tall screen that is 12 x 1080 / 2400 = 5.4, so the
// top-right corner is at (1 + 5.4, 2 + 12) = (6.4, 14). In the right-half row the rectangle is 500
// by 1000 pixels, so the aspect is 0.5 and so is the half width. Turning the camera by 90 degrees
// swings the right edge's offset from (1, 0) to (0, 1), which added to x = 3 gives (3, 1).
TEST_F(CameraTest, ConversionsBothWaysOnATableOfCases) {
    const ConversionCase cases[] = {
        {"centre of a portrait phone", 1080, 1920, 5, 0, {0, 0, 1, 1}, {0, 0, -10}, 0, {540, 960, 10}, {0, 0, 0}},
        {"bottom-left corner", 1080, 1920, 5, 0, {0, 0, 1, 1}, {0, 0, -10}, 0, {0, 0, 10}, {-2.8125f, -5, 0}},
        {"tall screen, moved camera", 1080, 2400, 12, 0, {0, 0, 1, 1}, {1, 2, -10}, 0, {1080, 2400, 10}, {6.4f, 14, 0}},
        {"explicit aspect", 1000, 1000, 1, 2, {0, 0, 1, 1}, {0, 0, 0}, 0, {1000, 500, 5}, {2, 0, 5}},
        {"right half of the screen", 1000, 1000, 1, 0, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, 0, {1000, 1000, 0}, {0.5f, 1, 0}},
        {"camera turned 90 degrees", 1000, 1000, 1, 0, {0, 0, 1, 1}, {3, 0, -10}, 90, {1000, 500, 10}, {3, 1, 0}},
    };
    for (const auto& c : cases) {
        eng::Screen::SetSize(c.screenW, c.screenH);
        Camera* cam = MakeCamera(c.name, c.cameraPos);
        cam->orthographicSize = c.size;
        cam->rect = c.viewport;
        if (c.aspect > 0) cam->SetAspect(c.aspect);
        cam->GetNode()->SetRotation(eng::Quat::Euler(0, 0, c.rotationZ));

        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.name);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, c.name);
        // The table has no viewport column. The value derived from the screen point serves as the
        // expected one, so all three spaces must agree with each other.
        const Vec3 viewport = cam->ScreenToViewportPoint(c.screen);
        ExpectNear(cam->WorldToViewportPoint(c.world), viewport, c.name);
        ExpectNear(cam->ViewportToWorldPoint(viewport), c.world, c.name);
        ExpectNear(cam->ViewportToScreenPoint(viewport), c.screen, c.name);
        eng::DestroyImmediate(cam->GetNode());
    }
}

TEST_F(CameraTest, AspectAndPixelRectFollowTheScreen) {
    Camera* cam = MakeCamera("cam");
    eng::Screen::SetSize(1080, 2400);
    EXPECT_FLOAT_EQ(cam->Aspect(), 0.45f);
    eng::Screen::SetSize(1440, 2560);
    EXPECT_FLOAT_EQ(cam->Aspect(), 0.5625f) << "read when asked, so a resize is seen at once";

    // Pixels are stored as fractions of the screen: 1280 / 2560 = 0.5 for y. The aspect then
    // follows the rectangle, 1440 / 1280 = 1.125, until SetAspect overrides it, and returns to
    // that on ResetAspect.
    cam->SetPixelRect(Rect(0, 1280, 1440, 1280));
    EXPECT_FLOAT_EQ(cam->rect.y, 0.5f);
    const Rect px = cam->PixelRect();
    EXPECT_FLOAT_EQ(px.y, 1280);
    EXPECT_EQ(cam->PixelWidth(), 1440);
    EXPECT_EQ(cam->PixelHeight(), 1280);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.125f);

    cam->SetAspect(2);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.125f);
}

TEST_F(CameraTest, ViewportRectOutsideTheScreenIsClamped) {
    eng::Screen::SetSize(1000, 500);
    Camera* cam = MakeCamera("cam");
    // Horizontally the rectangle spans -0.5 to 1.5 and is cut to the full 1000 pixels. Vertically
    // it spans 0.5 to 1.5 and is cut to the upper half, 250 of 500 pixels.
    cam->rect = Rect(-0.5f, 0.5f, 2, 1);
    const Rect px = cam->PixelRect();
    EXPECT_FLOAT_EQ(px.x, 0);
    EXPECT_FLOAT_EQ(px.width, 1000);
    EXPECT_FLOAT_EQ(px.y, 250);
    EXPECT_FLOAT_EQ(px.height, 250);
}

TEST_F(CameraTest, MainIsTheFirstFlaggedEnabledCameraOnAnActiveNode) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* ui = MakeCamera("ui");
    Camera* a = MakeCamera("a");
    Camera* b = MakeCamera("b");
    EXPECT_EQ(Camera::Main(), nullptr) << "no camera is flagged yet";
    // Flagging in reverse order shows that waking order decides, not the order of the SetMain
    // calls.
    b->SetMain(true);
    a->SetMain(true);
    EXPECT_EQ(Camera::Main(), a) << "the earlier-woken flagged camera wins";
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
    b->GetNode()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::All(), (std::vector<Camera*>{ui}));

    // Enabling it again first makes the pending destruction the only reason for it to be passed
    // over. Destroy takes effect at the end of the frame, hence the Step before the list is
    // checked again.
    a->SetEnabled(true);
    eng::Destroy(a->GetNode());
    EXPECT_EQ(Camera::Main(), nullptr) << "a camera being destroyed no longer counts";
    Step();
    EXPECT_EQ(Camera::All(), (std::vector<Camera*>{ui}));
}

TEST_F(CameraTest, InstantiatedCameraKeepsItsSettingsAndJoinsTheList) {
    Camera* a = MakeCamera("a");
    a->SetMain(true);
    a->orthographicSize = 7;
    eng::Node* copy = eng::Instantiate(*a->GetNode());
    Camera* c = copy->GetComponent<Camera>();
    ASSERT_NE(c, nullptr);
    // The main flag is copied too, so both cameras carry it, and the copy is listed after its
    // original.
    EXPECT_TRUE(c->IsMain());
    EXPECT_FLOAT_EQ(c->orthographicSize, 7);
    EXPECT_EQ(Camera::All(), (std::vector<Camera*>{a, c}));
}

}  // namespace
