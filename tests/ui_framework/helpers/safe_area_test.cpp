// Safe area and banner band: the banner's pixel size, the safe area with the band cut off, the
// canvas helpers that refit their rectangles within a frame, and the placeholder's layout.

#include "ui_framework/helpers/safe_area.hpp"

#include <gtest/gtest.h>

#include "engine/platform/device.hpp"
#include "../kit_fixture.hpp"
#include "ui_framework/helpers/banner_placeholder.hpp"

namespace {

using eng::Vec2;
using Banner = ZembraSafeAreaWithBannerHelper;

// Builds the pieces the tests combine: a canvas whose CanvasHelper fits the rectangles registered
// with it, rectangles with a SafeAreaHelper, and the placeholder whose activation switches the
// static hasBanner flag.
class SafeArea : public kittest::KitTest {
protected:
    /// A canvas with a helper, and a stretched rectangle with a SafeAreaHelper under it.
    CanvasHelper* MakeHelperCanvas(const std::string& name = "Canvas") {
        eng::Canvas* canvas = MakeCanvas(name);
        return canvas->GetNode()->AddComponent<CanvasHelper>();
    }
    SafeAreaHelper* MakeFitted(eng::Node* parent, bool ignoreBanner = false) {
        eng::RectTransform* rt = MakeStretched(parent, "Fitted");
        eng::Node* n = rt->GetNode();
        // The node is inactive while the helper is added, so ignoreBannerOffset is set before the
        // helper wakes. Activation registers and fits the rectangle at once; on an active node
        // that first fit would use the default flag.
        n->SetActive(false);
        auto* helper = n->AddComponent<SafeAreaHelper>();
        helper->ignoreBannerOffset = ignoreBanner;
        n->SetActive(true);
        return helper;
    }
    /// The placeholder, made inactive as the scene holds it.
    ZembraBannerPlaceholder* MakePlaceholder(eng::Node* canvasNode) {
        eng::RectTransform* rt = MakeRect(canvasNode, "BannerBg", {0, 0});
        // Anchored along the bottom edge with the pivot at its own bottom, the rectangle grows
        // upwards when it is given a height.
        rt->SetAnchors({0, 0}, {1, 0});
        rt->SetPivot({0.5f, 0});
        eng::Node* n = rt->GetNode();
        // Activation raises hasBanner and starts the layout, so both references below have to be
        // filled in while the node is still off.
        n->SetActive(false);
        auto* placeholder = n->AddComponent<ZembraBannerPlaceholder>();
        placeholder->imgBkg = n->AddComponent<eng::Image>();
        placeholder->bannerRectTran = MakeRect(n, "Band", {0, 0});
        return placeholder;
    }
};

// A density, device kind and screen width with the banner size in pixels they should give.
struct SizeCase {
    float dpi;
    bool tablet;
    int screenWidth;
    Vec2 expected;
};

TEST_F(SafeArea, BannerPixelSizeRoundsHalvesToEvenAndWidensToTheScreen) {
    // The factor is dpi / 160 on a base of 320 x 50, or 728 x 90 on a tablet. At 420 dpi it is
    // 2.625: 840 x 131.25, rounded to 840 x 131. A wider screen stretches the banner by its base
    // ratio, not by the rounded height: 1080 x 50 / 320 = 168.75, where 131 would give about
    // 168.43. A banner wider than the screen is not shrunk, as the 400 on a 300 wide screen shows.
    const SizeCase cases[] = {
        {160, false, 320, {320, 50}},
        {420, false, 1080, {1080, 168.75f}},      // 840 x 131 first
        {320, true, 1536, {1536, 189.89011f}},    // 1456 x 180 first
        {0, false, 600, {640, 100}},              // unknown density: factor 2, wider than the screen
        {200, false, 300, {400, 62}},             // 62.5 rounds to the even 62
    };
    for (const SizeCase& c : cases) {
        eng::Screen::SetDpi(c.dpi);
        eng::Device::SetIsTablet(c.tablet);
        eng::Screen::SetSize(c.screenWidth, 2000);
        const Vec2 px = Banner::GetBannerSizeInPixel();
        EXPECT_FLOAT_EQ(px.x, c.expected.x) << c.dpi;
        EXPECT_NEAR(px.y, c.expected.y, 1e-3) << c.dpi;
    }
}

TEST_F(SafeArea, TheBandIsCutFromTheBottomOfTheSafeArea) {
    eng::Screen::SetDpi(160);
    eng::Screen::SetSafeArea({0, 80, 1080, 1760});
    EXPECT_EQ(Banner::GetSafeAreaWithBanner(), (eng::Rect{0, 80, 1080, 1760}));
    Banner::hasBanner = true;  // 1080 x 168.75 on this screen
    // The bottom edge rises to 80 + 168.75 = 248.75 and the height shrinks by the same amount to
    // 1591.25, so the top stays at 1840.
    EXPECT_EQ(Banner::GetSafeAreaWithBanner(), (eng::Rect{0, 248.75f, 1080, 1591.25f}));
}

TEST_F(SafeArea, ABannerToggleRefitsEveryRectangleWithinOneFrame) {
    eng::Screen::SetDpi(160);
    eng::Screen::SetSafeArea({0, 80, 1080, 1760});
    CanvasHelper* canvas = MakeHelperCanvas();
    SafeAreaHelper* fitted = MakeFitted(canvas->GetNode());
    // This one ignores the banner and serves as the control: its lower anchor must stay at 80 /
    // 1920 while the other one moves.
    SafeAreaHelper* underBanner = MakeFitted(canvas->GetNode(), true);
    ZembraBannerPlaceholder* placeholder = MakePlaceholder(canvas->GetNode());
    Step();
    EXPECT_FLOAT_EQ(fitted->rectTransform->AnchorMin().y, 80.0f / 1920);
    // The top edge of the safe area, 80 + 1760 = 1840, as a share of the screen height.
    EXPECT_FLOAT_EQ(fitted->rectTransform->AnchorMax().y, 1840.0f / 1920);

    // The flag changes inside the call, but the rectangles follow only in the next frame, when the
    // change is noticed. Hence a step between each toggle and the anchor checks.
    placeholder->GetNode()->SetActive(true);
    EXPECT_TRUE(Banner::hasBanner);
    Step();
    EXPECT_FLOAT_EQ(fitted->rectTransform->AnchorMin().y, (80 + 168.75f) / 1920);
    EXPECT_FLOAT_EQ(fitted->rectTransform->AnchorMax().y, 1840.0f / 1920);
    EXPECT_FLOAT_EQ(underBanner->rectTransform->AnchorMin().y, 80.0f / 1920);

    placeholder->GetNode()->SetActive(false);
    EXPECT_FALSE(Banner::hasBanner);
    Step();
    EXPECT_FLOAT_EQ(fitted->rectTransform->AnchorMin().y, 80.0f / 1920);
}

TEST_F(SafeArea, InsetsAndAScreenWithoutSafeAreaFacts) {
    eng::Screen::SetSafeArea({40, 0, 1000, 1920});
    CanvasHelper* canvas = MakeHelperCanvas();
    // The insets are left, bottom, right and top. With a safe area from x = 40 to 1040 the edges
    // become 40 + 10 = 50, 0 + 20 = 20, 1040 - 30 = 1010 and 1920 - 40 = 1880. They must be set
    // before the rectangle is made, since it is fitted at once.
    canvas->offsetAnchor = {10, 20, 30, 40};
    SafeAreaHelper* fitted = MakeFitted(canvas->GetNode());
    EXPECT_FLOAT_EQ(fitted->rectTransform->AnchorMin().x, 50.0f / 1080);
    EXPECT_FLOAT_EQ(fitted->rectTransform->AnchorMin().y, 20.0f / 1920);
    EXPECT_FLOAT_EQ(fitted->rectTransform->AnchorMax().x, 1010.0f / 1080);
    EXPECT_FLOAT_EQ(fitted->rectTransform->AnchorMax().y, 1880.0f / 1920);
    EXPECT_EQ(canvas->GetSafeAreaPosition(), (Vec2{0, 0}));
    // The size is that of the plain safe area; the insets are not taken off it.
    EXPECT_EQ(canvas->GetSafeAreaSize(), (Vec2{1000, 1920}));

    // A zero-sized screen gives no usable anchor: the rectangle is left as it was.
    canvas->offsetAnchor = {};
    eng::Screen::SetSafeArea({0, 0, 0, 0});
    eng::Screen::SetSize(0, 0);
    const Vec2 before = fitted->rectTransform->AnchorMin();
    canvas->ApplySafeArea(fitted->rectTransform.Get(), true);
    // Anchors are shares of the screen size, and dividing by zero would give values that are not
    // finite. A NaN equals nothing, not even itself, so this comparison would catch one as well.
    EXPECT_EQ(fitted->rectTransform->AnchorMin(), before);
}

TEST_F(SafeArea, ARectangleMovedUnderAnotherCanvasChangesHelper) {
    eng::Screen::SetSafeArea({0, 100, 1080, 1720});
    CanvasHelper* first = MakeHelperCanvas("First");
    CanvasHelper* second = MakeHelperCanvas("Second");
    SafeAreaHelper* fitted = MakeFitted(first->GetNode());
    EXPECT_EQ(fitted->canvasHelper.Get(), first);
    // The new parent takes effect inside the call: the rectangle leaves the first canvas's list
    // and joins the second's with no frame between. An entry left behind would let both canvases
    // fit the same rectangle.
    fitted->GetNode()->SetParent(second->GetNode(), false);
    EXPECT_EQ(fitted->canvasHelper.Get(), second);
    EXPECT_TRUE(first->safeAreaTransform.empty());
    EXPECT_EQ(second->safeAreaTransform.size(), 1u);
    EXPECT_FLOAT_EQ(fitted->rectTransform->AnchorMin().y, 100.0f / 1920);
}

TEST_F(SafeArea, ARectangleRegisteredTwiceIsRemovedTwice) {
    CanvasHelper* canvas = MakeHelperCanvas();
    SafeAreaHelper* fitted = MakeFitted(canvas->GetNode());
    // Activation in MakeFitted has already registered the rectangle once. The list does not filter
    // duplicates, and each removal takes out a single entry, so additions and removals must be
    // paired.
    canvas->AddSafeAreaHelper(*fitted);
    ASSERT_EQ(canvas->safeAreaTransform.size(), 2u);
    canvas->RemoveSafeAreaHelper(*fitted);
    EXPECT_EQ(canvas->safeAreaTransform.size(), 1u);
    canvas->RemoveSafeAreaHelper(*fitted);
    EXPECT_TRUE(canvas->safeAreaTransform.empty());
    eng::DestroyImmediate(fitted->GetNode());
    canvas->ApplySafeArea();  // nothing left, nothing dead touched
}

TEST_F(SafeArea, OnlyTheFirstHelperPollsAndTheOrientationClassFollowsTheScreen) {
    CanvasHelper* first = MakeHelperCanvas("First");
    MakeHelperCanvas("Second");
    ASSERT_EQ(CanvasHelper::helpers.size(), 2u);
    // The static list keeps the order of creation, and its front entry is the helper that polls
    // the screen.
    EXPECT_EQ(CanvasHelper::helpers.front().Get(), first);
    eng::Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft);
    Step();
    EXPECT_TRUE(CanvasHelper::isLandscape);
    eng::Screen::SetSize(1080, 1920);
    eng::Screen::SetSize(1000, 1920);
    Step();
    // 1000 is less than 1920, so the size makes this portrait, though no call here sets the
    // orientation back.
    EXPECT_FALSE(CanvasHelper::isLandscape);  // width < height
    // A deactivated helper leaves the list, so the second one moves to the front.
    first->GetNode()->SetActive(false);
    EXPECT_EQ(CanvasHelper::helpers.size(), 1u);
}

TEST_F(SafeArea, PlaceholderLaysTheBandOutInCanvasUnitsAtTheSafeBottom) {
    eng::Screen::SetDpi(160);
    eng::Screen::SetSafeArea({0, 80, 1080, 1760});
    eng::Canvas* canvas = MakeCanvas();
    // With a factor of 2 each canvas unit covers two pixels, so the pixel figures are halved: the
    // safe bottom of 80 becomes 40 and the band of 1080 x 168.75 becomes 540 x 84.375.
    canvas->SetScaleFactor(2);  // 540 x 960 canvas units
    Step();
    ZembraBannerPlaceholder* placeholder = MakePlaceholder(canvas->GetNode());
    placeholder->GetNode()->SetActive(true);
    EXPECT_EQ(ZembraBannerPlaceholder::instance.Get(), placeholder);
    Step();
    const eng::RectTransform* band = placeholder->bannerRectTran.Get();
    EXPECT_FLOAT_EQ(band->AnchoredPosition().y, 40);  // 960 * 80 / 1920
    EXPECT_FLOAT_EQ(band->Size().x, 540);
    EXPECT_FLOAT_EQ(band->Size().y, 168.75f / 2);
    // The placeholder covers the band and the strip below the safe area: 84.375 + 40 = 124.375.
    EXPECT_FLOAT_EQ(placeholder->GetRectTransform()->Size().y, 168.75f / 2 + 40);
    // The flag marks a layout that is still due, and the frame that did the layout has cleared it.
    EXPECT_FALSE(placeholder->isDirt);

    // BannerRect sizes itself with the same factor.
    eng::RectTransform* rt = MakeRect(canvas->GetNode(), "BannerRect", {0, 0});
    rt->GetNode()->AddComponent<BannerRect>();
    // BannerRect is laid out as soon as it is added, with no frame between. It reaches the safe
    // bottom through its anchor, whereas the band above uses an anchored position of 40.
    EXPECT_FLOAT_EQ(rt->AnchorMin().y, 80.0f / 1920);
    EXPECT_FLOAT_EQ(rt->Size().x, 540);
    EXPECT_FLOAT_EQ(rt->Size().y, 168.75f / 2);
}

}  // namespace

#include "ui_framework/helpers/kit_scene.hpp"
#include "ui_framework/sound/sound_manager.hpp"

namespace {

// Runs the scene setup as a whole instead of the fixture's builders: one call has to provide the
// sound manager, the banner template and a hidden placeholder that works once it is activated.
TEST_F(SafeArea, TheSceneObjectsOfTheKitShowTheBannerBandWhenThePlaceholderIsShown) {
    eng::Node* persistent = eng::Node::Create("Managers");
    eng::Canvas* canvas = MakeCanvas();
    AddKitSceneObjects(persistent, canvas->GetNode());
    EXPECT_TRUE(Zembra::GUI::SoundManager::instance.Live());
    EXPECT_TRUE(eng::Resources::HasTemplate("UIPrefabs/AdBannerBg"));
    eng::Node* placeholder = canvas->GetNode()->Find("BannerPlaceholder");
    // A fatal check, because the pointer is dereferenced right after it.
    ASSERT_NE(placeholder, nullptr);
    // The placeholder has to start hidden: its activation raises hasBanner, which would cut the
    // band from the safe area before a banner is shown.
    EXPECT_FALSE(placeholder->ActiveSelf());
    EXPECT_FALSE(Banner::hasBanner);
    placeholder->SetActive(true);
    Step();
    EXPECT_TRUE(Banner::hasBanner);
    EXPECT_GT(eng::RectTransform::Of(placeholder)->Size().y, 0);
}

}  // namespace
