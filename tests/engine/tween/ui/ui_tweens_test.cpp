// UI shortcuts on rectangles, graphics and canvas groups.

#include <gtest/gtest.h>

#include "engine/tween/tweening.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using eng::Ease;
using eng::Vec2;
namespace Tweens = eng::Tweens;

// Runs tweens on UI components in fixed steps and compares the values they reach with hand-worked
// ones. The fixture builds a panel with an item inside it, and the tests start tweens on the
// item's rectangle or on components they add, then advance the engine clock with Steps. The later
// tests cover binding, killing and null targets. The step is an eighth of a second, which binary
// floating point holds exactly, so eight steps add up to one second without rounding.
constexpr double kStep = 0.125;

class UiTweenTest : public testsupport::EngineTest {
protected:
    eng::Node* panel = nullptr;
    eng::Node* item = nullptr;
    eng::RectTransform* rect = nullptr;
    // The base SetUp runs first because the nodes are created inside the engine it prepares. The
    // panel gets a fixed size so that the item's rectangle has a parent rectangle to be laid out
    // in.
    void SetUp() override {
        EngineTest::SetUp();
        panel = eng::Node::Create("panel");
        panel->AddComponent<eng::RectTransform>()->SetSizeDelta({400, 300});
        item = panel->CreateChild("item");
        rect = item->AddComponent<eng::RectTransform>();
    }
};

TEST_F(UiTweenTest, AnchoredAxesMoveTheNodeWithTheirOwnEases) {
    rect->SetAnchoredPosition({10, 20});
    Tweens::AnchorPosX(rect, 50, 1).SetEase(Ease::Linear);
    Tweens::AnchorPosY(rect, -80, 1).SetEase(Ease::InQuad);
    // Four steps are half of the one-second duration. Linear gives 10 + 40 * 0.5 = 30 for x, while
    // InQuad has covered 0.5 * 0.5 = 0.25 of the way for y, so 20 - 25 = -5.
    Steps(4, kStep);
    EXPECT_NEAR(rect->AnchoredPosition().x, 30, 1e-4f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 20 - 100 * 0.25f, 1e-4f);
    Steps(4, kStep);
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(50, -80));
    EXPECT_NEAR(item->LocalPosition().x, 50, 1e-4f);  // the node follows its rectangle at once
}

TEST_F(UiTweenTest, AnchoredPositionAndSizeDelta) {
    Tweens::AnchorPos(rect, {5, 6}, 0.25f);
    Tweens::SizeDelta(rect, {100, 64 * 3 + 46}, 0.25f);
    Steps(2, kStep);
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(5, 6));
    EXPECT_EQ(rect->SizeDelta(), Vec2(100, 238));
    EXPECT_EQ(rect->Size(), Vec2(100, 238));
}

TEST_F(UiTweenTest, FadesChangeOnlyTheAlpha) {
    auto* image = item->AddComponent<eng::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 0});
    auto* label = panel->CreateChild("label")->AddComponent<eng::Text>();
    label->SetColor(eng::Color::Clear());
    Tweens::Fade(image, 1, 0.5f).SetEase(Ease::Linear);
    Tweens::GraphicColor(label, eng::Color::White(), 0.5f).SetEase(Ease::Linear);
    Steps(2, kStep);
    // Red and blue are compared exactly because a fade must leave them untouched, while alpha is
    // halfway after 0.25 of 0.5 seconds.
    EXPECT_EQ(image->GetColor().r, 0.2f);
    EXPECT_EQ(image->GetColor().b, 0.6f);
    EXPECT_NEAR(image->GetColor().a, 0.5f, 1e-6f);
    EXPECT_NEAR(label->GetColor().g, 0.5f, 1e-6f);
    Steps(2, kStep);
    EXPECT_EQ(image->GetColor(), eng::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(label->GetColor(), eng::Color::White());
}

TEST_F(UiTweenTest, CanvasGroupFadeOnRealTimeWhilePaused) {
    auto* group = item->AddComponent<eng::CanvasGroup>();
    eng::Time::SetTimeScale(0);
    // SetUpdate(true) puts the tween on unscaled time; without it a time scale of 0 would hold the
    // alpha still. OutBack overshoots its target on the way, so the exact 0 shows that the last
    // step lands on the end value.
    Tweens::Fade(group, 0, 0.5f).SetUpdate(true).SetEase(Ease::OutBack);
    Steps(4, kStep);
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST_F(UiTweenTest, SliderTweensNotifyAndTheLaterOfTwoWins) {
    // The loading bar: two tweens started in the same frame; the one made later sets last, and
    // it read its start after the first one's first step (1.25).
    auto* slider = item->AddComponent<eng::Slider>();
    slider->SetMaxValue(100);
    std::vector<float> heard;
    slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
    Tweens::SliderValue(slider, 20, 2).SetEase(Ease::Linear);
    Tweens::SliderValue(slider, 50, 5).SetEase(Ease::Linear);
    // One second in, the second tween is a fifth of the way from 1.25 to 50, which is 11. The
    // first would give 10, so the check tells which of them set the value last.
    Steps(8, kStep);
    EXPECT_NEAR(slider->Value(), 1.25f + 48.75f * 0.2f, 1e-4f);
    EXPECT_EQ(heard.size(), 16u);  // both set it every frame and each set changed it
    // The target lies beyond the maximum of 100, so the slider clamps what the tween sets. The two
    // older tweens are still running, but this one was made last and has the final word.
    Tweens::SliderValue(slider, 500, 0.25f);
    Steps(2, kStep);
    EXPECT_EQ(slider->Value(), 100.0f);
}

TEST_F(UiTweenTest, RectTweensAreBoundToTheNodeAndDieWithTheRectangle) {
    auto* image = item->AddComponent<eng::Image>();
    Tweens::AnchorPosY(rect, 100, 1);
    Tweens::Fade(image, 0, 1);
    EXPECT_EQ(Tweens::Kill(item), 1);  // the fade is bound to the image
    EXPECT_EQ(Tweens::Kill(image), 1);

    eng::Tween size = Tweens::SizeDelta(rect, {1, 1}, 1);
    Step(kStep);
    // Just the rectangle goes and the node stays, so the tween has to end because its target is
    // gone, not because the node is.
    eng::DestroyImmediate(rect);
    Step(kStep);
    EXPECT_FALSE(size.IsActive());
}

TEST_F(UiTweenTest, NoComponentGivesNoTween) {
    eng::LogCapture log;
    // The cast picks the CanvasGroup overload of Fade, since a bare nullptr would fit the graphic
    // overload as well.
    EXPECT_FALSE(Tweens::Fade(static_cast<eng::CanvasGroup*>(nullptr), 1, 1).IsActive());
    EXPECT_FALSE(Tweens::AnchorPos(nullptr, {}, 1).IsActive());
    EXPECT_TRUE(log.Contains("Tweens::AnchorPos: no component", eng::LogLevel::Warning));
}

}  // namespace
