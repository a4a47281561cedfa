// Canvases: how root canvases map onto the screen and the board camera, scalers, groups and masks.

#include <gtest/gtest.h>

#include "testsupport/ui_fixture.hpp"

namespace {

using eng::Canvas;
using eng::CanvasGroup;
using eng::Node;
using eng::RectTransform;
using eng::Vec2;
using eng::Vec3;

class CanvasTest : public uitest::UITest {};

TEST_F(CanvasTest, OverlayCanvasCoversTheScreenInPixels) {
    Canvas* canvas = MakeCanvas();
    canvas->SetScaleFactor(2);
    RectTransform* root = RectTransform::Of(canvas->GetNode());
    EXPECT_EQ(root->Size(), (Vec2{540, 960}));
    RectTransform* corner = MakeRect(canvas->GetNode(), "TopRight", {10, 10});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetAnchoredPosition({-5, -5});
    const Vec3 p = corner->GetNode()->Position();
    EXPECT_FLOAT_EQ(p.x, 1080 - 10);
    EXPECT_FLOAT_EQ(p.y, 1920 - 10);
    EXPECT_EQ(canvas->PixelRect(), (eng::Rect{0, 0, 1080, 1920}));

    eng::Screen::SetSize(1920, 1080);  // rotating the device refits at the next UI step
    Step();
    EXPECT_EQ(root->Size(), (Vec2{960, 540}));
    EXPECT_FLOAT_EQ(corner->GetNode()->Position().x, 1920 - 10);
}

TEST_F(CanvasTest, CameraCanvasPutsElementsOnTheBoardTheCameraShows) {
    eng::Camera* cam = MakeCamera(5, {3, 2});
    Canvas* canvas = MakeCanvas();
    canvas->SetRenderMode(eng::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    RectTransform* card = MakeRect(canvas->GetNode(), "Card", {100, 100}, {270, -480});
    // Canvas units are pixels here (scale 1): the card's pivot is at pixel (540 + 270, 960 - 480).
    const Vec3 expected = cam->ScreenToWorldPoint({810, 480, 0});
    Vec3 p = card->GetNode()->Position();
    EXPECT_NEAR(p.x, expected.x, 1e-4f);
    EXPECT_NEAR(p.y, expected.y, 1e-4f);
    Vec2 screen = eng::RectTransformUtility::WorldToScreenPoint(cam, p);
    EXPECT_NEAR(screen.x, 810, 1e-2f);
    EXPECT_NEAR(screen.y, 480, 1e-2f);

    // The camera moves and zooms in a late update; the canvas follows before the next events.
    cam->GetNode()->SetPosition({-1, 0, -10});
    cam->orthographicSize = 4;
    Step();
    const Vec3 moved = cam->ScreenToWorldPoint({810, 480, 0});
    p = card->GetNode()->Position();
    EXPECT_NEAR(p.x, moved.x, 1e-4f);
    EXPECT_NEAR(p.y, moved.y, 1e-4f);
    EXPECT_EQ(canvas->WorldCamera(), cam);

    // A screen point goes back to the card's local space through the same camera.
    Vec2 local;
    ASSERT_TRUE(eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(card, {830, 470}, cam, local));
    EXPECT_NEAR(local.x, 20, 1e-2f);
    EXPECT_NEAR(local.y, -10, 1e-2f);
}

TEST_F(CanvasTest, ScalerMatchesTheReferenceResolution) {
    eng::Screen::SetSize(540, 1200);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetNode()->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0;
    Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(RectTransform::Of(canvas->GetNode())->Size().x, 1080);
    scaler->matchWidthOrHeight = 1;
    Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.625f);
    scaler->matchWidthOrHeight = 0.5f;  // geometric mean of the two ratios
    Step();
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(0.5f * 0.625f), 1e-5f);
}

TEST_F(CanvasTest, NestedCanvasesReportTheirRootAndSortingCanvas) {
    Canvas* root = MakeCanvas();
    root->SetScaleFactor(3);
    Node* cardNode = MakeRect(root->GetNode(), "Card", {10, 10})->GetNode();
    auto* card = cardNode->AddComponent<Canvas>();
    Node* inner = MakeRect(cardNode, "Avatar", {5, 5})->GetNode();
    EXPECT_FALSE(card->IsRootCanvas());
    EXPECT_EQ(card->RootCanvas(), root);
    EXPECT_FLOAT_EQ(card->ScaleFactor(), 3);
    EXPECT_EQ(card->SortingCanvas(), root);
    card->SetOverrideSorting(true);
    EXPECT_EQ(card->SortingCanvas(), card);
    EXPECT_EQ(Canvas::Of(inner), card);
    card->SetEnabled(false);
    EXPECT_EQ(Canvas::Of(inner), root);
}

struct GroupCase {
    const char* name;
    // outer group, inner group (ignoreParentGroups on the inner one when set)
    float outerAlpha, innerAlpha;
    bool outerInteractable, innerInteractable, outerBlocks, innerBlocks, innerIgnoresParents;
    float alpha;
    bool interactable, blocks;
};

TEST_F(CanvasTest, CanvasGroupsCombineUpToTheFirstThatIgnoresItsParents) {
    const GroupCase cases[] = {
        {"both allow", 0.5f, 0.5f, true, true, true, true, false, 0.25f, true, true},
        {"outer blocks interaction", 1, 1, false, true, true, true, false, 1, false, true},
        {"inner ignores the outer one", 0.5f, 0.8f, false, true, false, true, true, 0.8f, true, true},
        {"inner refuses raycasts", 1, 0.5f, true, true, true, false, true, 0.5f, true, false},
    };
    for (const GroupCase& c : cases) {
        Node* outer = Node::Create("Outer");
        auto* og = outer->AddComponent<CanvasGroup>();
        og->SetAlpha(c.outerAlpha);
        og->SetInteractable(c.outerInteractable);
        og->SetBlocksRaycasts(c.outerBlocks);
        Node* inner = outer->CreateChild("Inner");
        auto* ig = inner->AddComponent<CanvasGroup>();
        ig->SetAlpha(c.innerAlpha);
        ig->SetInteractable(c.innerInteractable);
        ig->SetBlocksRaycasts(c.innerBlocks);
        ig->SetIgnoreParentGroups(c.innerIgnoresParents);
        Node* leaf = inner->CreateChild("Leaf");
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), c.alpha) << c.name;
        EXPECT_EQ(CanvasGroup::AllowsInteraction(leaf), c.interactable) << c.name;
        EXPECT_EQ(CanvasGroup::AllowsRaycasts(leaf), c.blocks) << c.name;
        ig->SetEnabled(false);  // a disabled group counts for nothing
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), c.outerAlpha) << c.name;
        eng::DestroyImmediate(outer);
    }
}

TEST_F(CanvasTest, MaskPaddingShrinksTheVisibleArea) {
    Canvas* canvas = MakeCanvas();
    RectTransform* maskRect = MakeRect(canvas->GetNode(), "Mask", {200, 100});  // centred at (540, 960)
    auto* mask = maskRect->GetNode()->AddComponent<eng::RectMask2D>();
    mask->SetPadding({50, 0, 0, 20});  // left, bottom, right, top
    EXPECT_EQ(mask->ClipRectLocal(), (eng::Rect{-50, -50, 150, 80}));
    Node* fill = MakeRect(maskRect->GetNode(), "Fill", {200, 100})->GetNode();
    EXPECT_TRUE(eng::RectMask2D::IsMasked(fill));
    EXPECT_TRUE(eng::RectMask2D::IsClippedAt(fill, {445, 960}, nullptr));   // inside the left padding
    EXPECT_FALSE(eng::RectMask2D::IsClippedAt(fill, {495, 960}, nullptr));
    EXPECT_TRUE(eng::RectMask2D::IsClippedAt(fill, {600, 995}, nullptr));   // inside the top padding
    eng::Rect clip;
    ASSERT_TRUE(eng::RectMask2D::ClipRectIn(fill, canvas->GetNode(), clip));
    EXPECT_EQ(clip, (eng::Rect{-50, -50, 150, 80}));
    mask->SetEnabled(false);
    EXPECT_FALSE(eng::RectMask2D::IsMasked(fill));
}

// A nested canvas that sorts on its own leaves the masks above it: a card lifted out of a masked
// strip is drawn and hit outside the strip; a mask inside that canvas still clips.
TEST_F(CanvasTest, AMaskAboveANestedCanvasWithItsOwnSortingDoesNotClipIt) {
    Canvas* canvas = MakeCanvas();
    RectTransform* stripRect = MakeRect(canvas->GetNode(), "Strip", {200, 100});  // centred at (540, 960)
    stripRect->GetNode()->AddComponent<eng::RectMask2D>();
    RectTransform* cardRect = MakeRect(stripRect->GetNode(), "Card", {100, 100});
    auto* cardCanvas = cardRect->GetNode()->AddComponent<Canvas>();
    Node* avatar = MakeRect(cardRect->GetNode(), "Avatar", {80, 80})->GetNode();
    const eng::Vec2 outside{540, 1100};
    EXPECT_TRUE(eng::RectMask2D::IsClippedAt(avatar, outside, nullptr));  // sorted with its parent: clipped
    cardCanvas->SetOverrideSorting(true);
    EXPECT_FALSE(eng::RectMask2D::IsMasked(avatar));
    EXPECT_FALSE(eng::RectMask2D::IsClippedAt(avatar, outside, nullptr));
    eng::Rect clip;
    EXPECT_FALSE(eng::RectMask2D::ClipRectIn(avatar, canvas->GetNode(), clip));
    cardRect->GetNode()->AddComponent<eng::RectMask2D>();  // a mask on the card's own node clips it
    EXPECT_TRUE(eng::RectMask2D::IsClippedAt(avatar, outside, nullptr));
    ASSERT_TRUE(eng::RectMask2D::ClipRectIn(avatar, canvas->GetNode(), clip));
    EXPECT_EQ(clip, (eng::Rect{-50, -50, 100, 100}));
}

TEST_F(CanvasTest, EachEngineGetsItsOwnUISteps) {
    MakeCanvas();
    EXPECT_TRUE(eng::UISystem::IsAttached());
    engine_.reset();  // the steps and every registered canvas go with the engine
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    engine_ = std::make_unique<eng::Engine>(std::move(options));
    EXPECT_FALSE(eng::UISystem::IsAttached());
    EXPECT_TRUE(Canvas::AllCanvases().empty());
    Canvas* canvas = MakeCanvas();
    EXPECT_TRUE(eng::UISystem::IsAttached());
    eng::Screen::SetSize(800, 600);
    Step();
    EXPECT_EQ(RectTransform::Of(canvas->GetNode())->Size(), (Vec2{800, 600}));
}

}  // namespace
