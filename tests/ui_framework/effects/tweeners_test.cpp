/*
 * Checks what the individual tweeners write to their targets: alpha, colour, position, size,
 * rotation, scale, whole placements, volume and camera size. A typical test builds a node with the
 * target component and calls Begin, which takes the start from the current value. It then calls
 * Sample with a chosen factor, which writes the value without the clock; the second argument marks
 * the final sample and triggers end effects such as reparenting. The tests that depend on timing
 * run frames instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/board2d/sprite_renderer.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/time.hpp"
#include "engine/ui/ui.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/effects/tweeners/tween_alpha.hpp"
#include "ui_framework/effects/tweeners/tween_color.hpp"
#include "ui_framework/effects/tweeners/tween_ortho_size.hpp"
#include "ui_framework/effects/tweeners/tween_position.hpp"
#include "ui_framework/effects/tweeners/tween_rect_tran.hpp"
#include "ui_framework/effects/tweeners/tween_rotation.hpp"
#include "ui_framework/effects/tweeners/tween_scale.hpp"
#include "ui_framework/effects/tweeners/tween_targets.hpp"
#include "ui_framework/effects/tweeners/tween_transform.hpp"
#include "ui_framework/effects/tweeners/tween_volume.hpp"

namespace {

using eng::Node;
using eng::Vec2;
using eng::Vec3;

// Fixture with node helpers. The tweeners are reached through their public calls, so it holds no
// state of its own.
class Tweeners : public testsupport::EngineTest {
protected:
    Node* MakeNode(const char* name = "node") { return Node::Create(name); }
    static eng::RectTransform* MakeRect(Node* parent, const std::string& name, Vec2 size) {
        auto* rt = parent->CreateChild(name)->AddComponent<eng::RectTransform>();
        rt->SetSizeDelta(size);
        return rt;
    }
};

// ---- alpha: which target ----

struct AlphaCase {
    const char* name;
    // Puts the candidate targets on the node before Begin runs, since Begin already writes when
    // the duration is zero.
    std::function<void(Node*)> build;
    std::function<float(Node*)> read;  // the alpha that should have moved
    // Differs from the written alpha for a light: an intensity of 2 faded to 0.25 becomes 0.5, a
    // share of 0.25, yet the tweener reads back 1.
    float readBack;                    // what the tweener reads afterwards
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }

class AlphaTargets : public Tweeners, public ::testing::WithParamInterface<AlphaCase> {};

// One body serves all kinds of target; the case supplies how to build the node and where the alpha
// should turn up.
TEST_P(AlphaTargets, BeginMovesTheFirstTargetOnly) {
    Node* node = MakeNode();
    GetParam().build(node);
    // No frame is run in this test, so the value has to be written inside Begin.
    TweenAlpha* fade = TweenAlpha::Begin(node, 0, 0.25f);
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->Enabled());  // a zero duration lands at once
    EXPECT_FLOAT_EQ(GetParam().read(node), 0.25f);
    EXPECT_FLOAT_EQ(fade->Value(), GetParam().readBack);
}

float ImageAlpha(Node* n) { return n->GetComponent<eng::Image>()->GetColor().a; }

// The first case has two candidates on one node and fixes their priority; the others offer one
// candidate each, the last of them on a child node.
INSTANTIATE_TEST_SUITE_P(
    Order, AlphaTargets,
    ::testing::Values(
        AlphaCase{"CanvasGroupBeforeGraphic",
                  [](Node* n) {
                      // The image is added first on purpose: the canvas group must win by kind,
                      // not by the order of the components.
                      n->AddComponent<eng::Image>();
                      n->AddComponent<eng::CanvasGroup>();
                  },
                  [](Node* n) {
                      EXPECT_FLOAT_EQ(ImageAlpha(n), 1.0f);  // the graphic is left alone
                      return n->GetComponent<eng::CanvasGroup>()->Alpha();
                  },
                  0.25f},
        AlphaCase{"Graphic", [](Node* n) { n->AddComponent<eng::Image>()->SetColor({1, 0, 0, 1}); },
                  [](Node* n) {
                      // Red is still 1, so the fade changes the alpha and keeps the rest of the
                      // colour.
                      EXPECT_EQ(n->GetComponent<eng::Image>()->GetColor().r, 1.0f);
                      return ImageAlpha(n);
                  },
                  0.25f},
        AlphaCase{"SpriteRenderer", [](Node* n) { n->AddComponent<eng::SpriteRenderer>(); },
                  [](Node* n) { return n->GetComponent<eng::SpriteRenderer>()->color.a; }, 0.25f},
        AlphaCase{"RendererMaterial",
                  [](Node* n) { n->AddComponent<Renderer>()->material = eng::Material::Create("m"); },
                  [](Node* n) { return n->GetComponent<Renderer>()->material->color.a; }, 0.25f},
        AlphaCase{"LightAsAShareOfItsIntensity", [](Node* n) { n->AddComponent<Light>()->intensity = 2; },
                  [](Node* n) { return n->GetComponent<Light>()->intensity / 2; }, 1.0f},
        AlphaCase{"GraphicBelow", [](Node* n) { n->CreateChild("label")->AddComponent<eng::Image>(); },
                  [](Node* n) { return n->GetChild(0)->GetComponent<eng::Image>()->GetColor().a; }, 0.25f}),
    [](const ::testing::TestParamInfo<AlphaCase>& c) { return std::string(c.param.name); });

// A failed search for a target must not be remembered, or a component added later would never be
// faded.
TEST_F(Tweeners, AlphaWithoutATargetReadsOneAndFindsATargetAddedLater) {
    Node* node = MakeNode();
    TweenAlpha* fade = node->AddComponent<TweenAlpha>();
    EXPECT_FLOAT_EQ(fade->Value(), 1.0f);
    fade->SetValue(0.5f);  // nothing to write to
    auto* group = node->AddComponent<eng::CanvasGroup>();
    fade->SetValue(0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
}

// Closing a popup relies on this sequence: the fade in ends disabled, PlayReverse starts it again,
// and the callback reports when it is hidden.
TEST_F(Tweeners, APopupFadeRunsOnRealTimeAndItsReversePlayEndsTransparent) {
    eng::Time::SetTimeScale(0);
    Node* popup = MakeNode("Popup");
    auto* group = popup->AddComponent<eng::CanvasGroup>();
    auto* fade = popup->AddComponent<TweenAlpha>();
    fade->from = 0;
    fade->to = 1;
    fade->duration = 0.5f;
    // With a duration of 0.5 s the factor goes 0.5, 1, then past 1. The third frame is needed
    // because a factor of exactly 1 does not finish the tween.
    Steps(3, 0.25);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    ASSERT_FALSE(fade->Enabled());

    bool hidden = false;
    fade->SetOnFinished([&] { hidden = true; });
    fade->PlayReverse();
    // The factor drops from 1 to 0.5 to exactly 0: already transparent, but not finished until the
    // next frame goes below 0. Code waiting for the callback therefore sees it one frame after the
    // popup vanishes.
    Steps(2, 0.25);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(hidden);
    Step(0.25);
    EXPECT_TRUE(hidden);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

// ---- colour ----

TEST_F(Tweeners, ColorSwitchesALightOffWhileItIsDark) {
    // The light is disabled by the sampled colour and not by the finished flag alone, so going
    // back from black has to enable it again.
    Node* node = MakeNode();
    auto* light = node->AddComponent<Light>();
    TweenColor* tint = TweenColor::Begin(node, 1, eng::Color::Black());
    EXPECT_EQ(tint->from, eng::Color::White());
    // Halfway from white to black, so each channel is 0.5.
    tint->Sample(0.5f, false);
    EXPECT_TRUE(light->Enabled());
    EXPECT_FLOAT_EQ(light->color.g, 0.5f);
    tint->Sample(1, true);
    EXPECT_FALSE(light->Enabled());
    // At 0.1 the colour is still nine tenths white, which must light it up again.
    tint->Sample(0.1f, false);
    EXPECT_TRUE(light->Enabled());
}

// A constant curve of 1.5 stands for an overshoot. Scale follows it: 1 + (2 - 1) * 1.5 = 2.5. The
// colour stays at its end value, since going on past red would push green and blue below 0.
TEST_F(Tweeners, ColourAndAlphaClampAnOvershootingCurveWhilePlacementsFollowIt) {
    Node* node = MakeNode();
    auto* image = node->AddComponent<eng::Image>();
    TweenColor* tint = TweenColor::Begin(node, 1, eng::Color::Red());
    TweenScale* grow = TweenScale::Begin(node, 1, {2, 2, 2});
    const auto overshoot = eng::AnimationCurve::Constant(0, 1, 1.5f);
    tint->animationCurve = overshoot;
    grow->animationCurve = overshoot;
    tint->Sample(1, false);
    grow->Sample(1, false);
    EXPECT_EQ(image->GetColor(), eng::Color::Red());
    EXPECT_FLOAT_EQ(node->LocalScale().x, 2.5f);
}

// ---- placement ----

TEST_F(Tweeners, PositionTweensTheAnchoredPositionTheWorldOrTheLocalPosition) {
    Node* parent = MakeNode("parent");
    // The parent's offset of 100 makes local and world positions differ, so a mix-up of the two
    // spaces shows.
    parent->SetLocalPosition({100, 0, 0});
    Node* plain = parent->CreateChild("plain");
    plain->SetLocalPosition({0, 0, 5});
    TweenPosition* local = TweenPosition::Begin(plain, 1, {10, 0, 5});
    local->Sample(0.5f, false);
    EXPECT_EQ(plain->LocalPosition(), (Vec3{5, 0, 5}));

    // The same node now sits at local 5, which is world 105. Halfway to 120 is 112.5.
    TweenPosition* world = TweenPosition::Begin(plain, 1, {120, 0, 5}, true);
    EXPECT_TRUE(world->worldSpace);
    EXPECT_EQ(world->from, (Vec3{105, 0, 5}));  // the start is read in world space
    world->Sample(0.5f, false);
    EXPECT_EQ(plain->Position(), (Vec3{112.5f, 0, 5}));

    eng::RectTransform* rect = MakeRect(parent, "rect", {50, 50});
    auto* slide = rect->GetNode()->AddComponent<TweenPosition>();
    // Must be set before SetStartToCurrentValue, which reads the start in whichever space is
    // selected at that moment.
    slide->rectPos = true;
    slide->SetStartToCurrentValue();
    // An anchored position has two components, so the 99 is dropped and Value gives 0 for z.
    slide->to = {40, 20, 99};
    slide->Sample(1, true);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{40, 20}));
    EXPECT_EQ(slide->Value(), (Vec3{40, 20, 0}));
}

// The test runs no frames, so the second item can move only if writing the size also rebuilds the
// parent's layout.
TEST_F(Tweeners, RectSizeIsWrittenWithTheAnchorsAndTheParentLayoutFollowsAtOnce) {
    Node* root = MakeNode("list");
    auto* listRect = root->AddComponent<eng::RectTransform>();
    listRect->SetSizeDelta({100, 300});
    auto* group = root->AddComponent<eng::VerticalLayoutGroup>();
    // With height control and expansion off, the children keep their own heights, and the second
    // one's place depends on the height of the first.
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    eng::RectTransform* first = MakeRect(root, "first", {100, 50});
    eng::RectTransform* second = MakeRect(root, "second", {100, 50});
    // Gives a settled starting layout to measure the shift against.
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(listRect);
    const float secondY = second->GetNode()->LocalPosition().y;

    TweenRectTran* grow = TweenRectTran::Begin(first->GetNode(), 1, {100, 90, 0});
    EXPECT_EQ(grow->from, (Vec2{100, 50}));
    // Halfway from 50 to 90 is 70, which is 20 more than before and pushes the second item down by
    // 20.
    grow->Sample(0.5f, false);
    EXPECT_EQ(first->Size(), (Vec2{100, 70}));
    EXPECT_FLOAT_EQ(second->GetNode()->LocalPosition().y, secondY - 20);  // without waiting for a frame
}

// From 0 to 270 degrees the angle lerp passes 135. The quaternion lerp goes the short way, 90
// degrees backwards, so its middle is -45, read as 315.
TEST_F(Tweeners, RotationLerpsAnglesOrTakesTheShorterArc) {
    Node* node = MakeNode();
    TweenRotation* turn = TweenRotation::Begin(node, 1, eng::Quat::Euler(0, 0, 270));
    EXPECT_NEAR(turn->to.z, 270, 1e-3);
    turn->Sample(0.5f, false);
    EXPECT_NEAR(node->LocalEulerAngles().z, 135, 1e-3);
    turn->quaternionLerp = true;
    turn->Sample(0.5f, false);
    EXPECT_NEAR(node->LocalEulerAngles().z, 315, 1e-3);
}

TEST_F(Tweeners, TransformStartsFromItsOwnPlacementAndCanEndUnderItsTarget) {
    Node* mover = MakeNode("mover");
    mover->SetPosition({10, 0, 0});
    Node* goal = MakeNode("goal");
    goal->SetPosition({30, 0, 0});
    goal->SetLocalScale({3, 3, 3});

    // Added by hand without a target, then found again by Begin, which reuses it.
    TweenTransform* idle = mover->AddComponent<TweenTransform>();
    idle->Sample(0.5f, false);  // no target: nothing happens
    EXPECT_EQ(mover->Position(), (Vec3{10, 0, 0}));

    TweenTransform* move = TweenTransform::Begin(mover, 1, goal);
    EXPECT_EQ(move, idle);
    // Takes effect on the sample marked as finished, so it has to be set before that one.
    move->parentWhenFinished = true;
    // The middle between the two placements: 10 and 30 give 20, scales 1 and 3 give 2.
    move->Sample(0.5f, false);
    EXPECT_EQ(mover->Position(), (Vec3{20, 0, 0}));
    EXPECT_EQ(mover->LocalScale(), (Vec3{2, 2, 2}));
    // 10 + 20 * 0.75 = 25. Had the start been read again at the current 20, the result would be
    // 27.5.
    move->Sample(0.75f, false);  // still from the placement taken at the first step
    EXPECT_EQ(mover->Position(), (Vec3{25, 0, 0}));
    EXPECT_EQ(mover->Parent(), nullptr);
    // Reparenting keeps the world position at 30, although the new parent has a position and a
    // scale of its own.
    move->Sample(1, true);
    EXPECT_EQ(mover->Parent(), goal);
    EXPECT_EQ(mover->Position(), (Vec3{30, 0, 0}));
}

// ---- volume and camera ----

TEST_F(Tweeners, VolumeNeedsAnAudioSource) {
    // The capture has to exist before Begin, which logs the error during the call.
    eng::LogCapture log;
    // The caller still gets a tweener and not null, but it is disabled and so does not run each
    // frame without a source.
    TweenVolume* fade = TweenVolume::Begin(MakeNode(), 1, 0);
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->Enabled());
    EXPECT_TRUE(log.Contains("TweenVolume needs an AudioSource to work with", eng::LogLevel::Error));
}

// As with the light, the switch follows the sampled value: silent at 0 turns the source off, and
// any later audible sample turns it on again.
TEST_F(Tweeners, VolumeSwitchesTheSourceOffWhileSilent) {
    Node* node = MakeNode();
    auto* source = node->AddComponent<eng::AudioSource>();
    source->SetVolume(0.8f);
    TweenVolume* fade = TweenVolume::Begin(node, 1, 0);
    EXPECT_FLOAT_EQ(fade->from, 0.8f);
    fade->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    EXPECT_TRUE(source->Enabled());
    fade->Sample(1, true);
    EXPECT_FALSE(source->Enabled());
    fade->Sample(0.5f, false);
    EXPECT_TRUE(source->Enabled());
}

// Two frames of 0.5 s are half of the 2 s duration, which takes the size from 10 halfway to 6.
TEST_F(Tweeners, OrthoSizeTweensTheCameraOnItsObject) {
    Node* node = MakeNode("camera");
    auto* cam = node->AddComponent<eng::Camera>();
    cam->orthographicSize = 10;
    TweenOrthoSize* zoom = TweenOrthoSize::Begin(node, 2, 6);
    Steps(2, 0.5);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8.0f);
    // With no camera on the node a zero duration must still pass through its immediate write
    // harmlessly, and the value reads as 0.
    TweenOrthoSize* none = TweenOrthoSize::Begin(MakeNode(), 0, 3);
    EXPECT_FLOAT_EQ(none->Value(), 0.0f);
    EXPECT_TRUE(zoom->Enabled());
}

}  // namespace
