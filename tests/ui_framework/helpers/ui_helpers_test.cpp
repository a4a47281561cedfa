// The helpers that work on UI trees: scroll-view positioning, the touch-over-UI test, the image
// fade and emptying a node.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets/scroll_rect.hpp"
#include "testsupport/ui_fixture.hpp"
#include "ui_framework/helpers/common_static_class_extension.hpp"
#include "ui_framework/helpers/utils.hpp"

namespace {

// Does nothing itself; it is the component on a live node that the routines are started on.
class Host : public eng::Component {};

class UIHelpers : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas()->GetNode();
    }

    /// A rectangle of `size` under `parent` with anchors and pivot at `corner` (0..1 of the parent).
    static eng::RectTransform* Rect(eng::Node* parent, const std::string& name, eng::Vec2 size, eng::Vec2 corner,
                                    eng::Vec2 position = {}) {
        auto* rt = parent->CreateChild(name)->AddComponent<eng::RectTransform>();
        rt->SetAnchors(corner, corner);
        rt->SetPivot(corner);
        // Both anchors sit on one point, so the size delta is the full size of the rectangle,
        // whatever the parent measures.
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    /// A scroll view of `view` size whose content of `contentSize` hangs from the top left corner.
    eng::ScrollRect* ScrollView(eng::Vec2 view, eng::Vec2 contentSize, bool horizontal, bool vertical) {
        eng::RectTransform* root = Rect(canvas, "Scroll", view, {0.5f, 0.5f});
        auto* scroll = root->GetNode()->AddComponent<eng::ScrollRect>();
        eng::RectTransform* viewport = Rect(root->GetNode(), "Viewport", {0, 0}, {0, 0});
        // The anchors now span the whole parent, so the size delta of 0 makes the viewport exactly
        // as large as the scroll view.
        viewport->SetAnchors({0, 0}, {1, 1});
        content = Rect(viewport->GetNode(), "Content", contentSize, {0, 1});
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
        scroll->horizontal = horizontal;
        scroll->vertical = vertical;
        scroll->movementType = eng::ScrollRect::MovementType::Clamped;
        // Lays the tree out at once; the tests set and read scroll positions before the first
        // frame, and these depend on the measured rectangles.
        eng::Canvas::ForceUpdateCanvases();
        return scroll;
    }

    /// A vertical list 1200 high in a 400 high view, with a row at anchored y -300.
    std::pair<eng::ScrollRect*, eng::RectTransform*> RowAtMinus300() {
        eng::ScrollRect* scroll = ScrollView({400, 400}, {400, 1200}, false, true);
        // The content is set by the ScrollView call above, so the scroll view has to be built
        // before the row.
        return {scroll, Rect(content->GetNode(), "Row", {400, 100}, {0, 1}, {0, -300})};
    }

    eng::Node* canvas = nullptr;
    eng::RectTransform* content = nullptr;
};

// --- Vertical scrolling ---

TEST_F(UIHelpers, VerticalScrollSetsThePositionAtOnceFromTheTargetsShareOfTheContent) {
    auto [scroll, target] = RowAtMinus300();
    Utils::ScrollVerticalRoutine(scroll, target);
    // The row lies 300 down in 1200, and position 1 is the top: 1 - 300 / 1200 = 0.75. The view's
    // height of 400 plays no part in it.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-3);

    target->SetAnchoredPosition({0, -2400});  // beyond the content: clamped to the bottom
    Utils::ScrollVerticalRoutine(scroll, target);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3);
}

TEST_F(UIHelpers, SmoothVerticalScrollTweensTowardsTheShareItselfAndEndsAfterOneFrame) {
    auto [scroll, target] = RowAtMinus300();
    scroll->SetVerticalNormalizedPosition(1);
    auto* runner = eng::Node::Create("Host")->AddComponent<Host>();
    // The routine only starts the tween and then ends, so the tween has to live on without it: the
    // handle is done after one step while the position still has nearly two seconds to go.
    eng::RoutineHandle routine = runner->StartRoutine(Utils::ScrollVerticalSmoothyRoutine(scroll, target, 2));
    Step();
    EXPECT_FALSE(routine.IsRunning());
    const float early = scroll->VerticalNormalizedPosition();
    EXPECT_LT(early, 1);
    EXPECT_GT(early, 0.25f);
    engine().RunFor(2.1);
    // The end value is 300 / 1200 = 0.25, the share as it stands, where the immediate call ends at
    // 0.75 for the same row.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-3);
}

TEST_F(UIHelpers, SmoothVerticalScrollFollowsAGivenCurveOnScaledTime) {
    auto [scroll, target] = RowAtMinus300();
    scroll->SetVerticalNormalizedPosition(1);
    auto* runner = eng::Node::Create("Host")->AddComponent<Host>();
    // The straight curve makes progress equal to elapsed time, so 0.5 s of 1 s gives 1 + 0.5 *
    // (0.25 - 1) = 0.625.
    runner->StartRoutine(Utils::ScrollVerticalSmoothyRoutine(scroll, target, 1, eng::AnimationCurve::Linear(0, 0, 1, 1)));
    engine().RunFor(0.5, 0.05);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.625f, 0.03);  // halfway from 1 to 0.25
    // The remaining half second would end well within the next two seconds, so an unchanged
    // position shows that the tween stands still at time scale 0.
    eng::Time::SetTimeScale(0);
    engine().RunFor(2);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.625f, 0.03);
}

TEST_F(UIHelpers, VerticalScrollLeavesAnEmptyContentAlone) {
    // The height of 0 would be the divisor in the target's share, so no position can be worked out
    // from it.
    eng::ScrollRect* scroll = ScrollView({400, 400}, {400, 0}, false, true);
    eng::RectTransform* target = Rect(content->GetNode(), "Row", {400, 100}, {0, 1}, {0, 0});
    const eng::Vec2 before = content->AnchoredPosition();
    Utils::ScrollVerticalRoutine(scroll, target);
    Utils::ScrollVerticalRoutine(nullptr, target);
    Utils::ScrollVerticalRoutine(scroll, nullptr);
    eng::Node::Create("Host")->AddComponent<Host>()->StartRoutine(Utils::ScrollVerticalSmoothyRoutine(scroll, target));
    Steps(30);
    EXPECT_EQ(content->AnchoredPosition(), before);
    EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
}

// --- Horizontal scrolling ---

struct HorizontalCase {
    const char* name;
    float start;         // normalised position before
    float targetX;       // the target's left edge in the content
    const char* line;    // expected start of the log line, or null for none
    float expected;      // normalised position after
};
void PrintTo(const HorizontalCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class HorizontalScroll : public UIHelpers, public ::testing::WithParamInterface<HorizontalCase> {};

TEST_P(HorizontalScroll, BringsACutOffTargetIntoView) {
    const HorizontalCase& c = GetParam();
    eng::ScrollRect* scroll = ScrollView({400, 100}, {1000, 100}, true, false);
    eng::RectTransform* target = Rect(content->GetNode(), "Card", {100, 100}, {0, 1}, {c.targetX, 0});
    scroll->SetHorizontalNormalizedPosition(c.start);
    eng::LogCapture log;
    Utils::ScrollHorizontalInViewport(scroll, target);
    if (c.line) {
        std::vector<std::string> lines = log.Texts(eng::LogLevel::Info);
        ASSERT_EQ(lines.size(), 1u);
        const std::string prefix = c.line;
        // This is an ASSERT because the next line cuts off the prefix and parses the rest as a
        // number, which makes sense only when the prefix matched.
        ASSERT_EQ(lines[0].substr(0, prefix.size()), prefix);
        EXPECT_NEAR(std::stof(lines[0].substr(prefix.size())), c.expected, 1e-4);
    } else {
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.expected, 1e-4);
}

// The content can travel 1000 - 400 = 600. From 0 the view shows 0 to 400, so a card at 700 to 800
// is brought in by its right edge: (800 - 400) / 600 = 2/3. From 1 it shows 600 to 1000, so a card
// at 100 is brought in by its left edge: 100 / 600 = 1/6. A card at 1200 would give (1300 - 400) /
// 600 = 1.5, which is cut to 1.
INSTANTIATE_TEST_SUITE_P(
    Targets, HorizontalScroll,
    ::testing::Values(HorizontalCase{"CutOffOnTheRight", 0, 700, "Phai: ", 2.0f / 3},
                      HorizontalCase{"CutOffOnTheLeft", 1, 100, "Trai: ", 1.0f / 6},
                      HorizontalCase{"FullyVisible", 0, 100, nullptr, 0},
                      HorizontalCase{"BeyondTheEndIsClamped", 0, 1200, "Phai: ", 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UIHelpers, HorizontalScrollDoesNothingWhenTheContentFitsTheViewport) {
    // Content and viewport are both 400 wide, so there is no travel to divide by.
    eng::ScrollRect* scroll = ScrollView({400, 100}, {400, 100}, true, false);
    eng::RectTransform* target = Rect(canvas, "Elsewhere", {100, 100}, {0, 0});
    const eng::Vec2 before = content->AnchoredPosition();
    eng::LogCapture log;
    Utils::ScrollHorizontalInViewport(scroll, target);
    Utils::ScrollHorizontalInViewport(scroll, nullptr);
    Utils::ScrollHorizontalInViewport(nullptr, target);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(content->AnchoredPosition(), before);
}

// --- Touch over UI ---

TEST_F(UIHelpers, PointerOverUICountsTheFirstTouchOnlyNeverTheMouse) {
    canvas->AddComponent<eng::EventSystem>();
    auto* button = Rect(canvas, "Button", {200, 200}, {0.5f, 0.5f})->GetNode()->AddComponent<eng::Image>();
    ASSERT_NE(button, nullptr);
    Step();
    EXPECT_FALSE(Utils::IsPointerOverUI());  // no touch

    // The mouse is put on the very point the touch presses later, so the false result can't come
    // from missing the button.
    eng::Input::SetMousePosition({540, 960});
    Step();
    EXPECT_FALSE(Utils::IsPointerOverUI());  // the mouse never counts

    // Finger id 4 shows that the first touch is taken by its place among the touches, not by an id
    // of 0.
    eng::Input::PressTouch(4, {540, 960});
    Step();
    EXPECT_TRUE(Utils::IsPointerOverUI());
    eng::Input::MoveTouch(4, {50, 50});
    Step();
    EXPECT_FALSE(Utils::IsPointerOverUI());
}

// --- Image fade ---

TEST_F(UIHelpers, TweenAlphaFadesFromStartToEndKeepingTheColourOfTheCall) {
    auto* image = Rect(canvas, "Flash", {10, 10}, {0.5f, 0.5f})->GetNode()->AddComponent<eng::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 0.3f});
    eng::Tween fade = CommonStaticClassExtension::TweenAlpha(image, 1, 0, 0.5f);
    // Linear makes the halfway alpha predictable: 0.25 s of 0.5 s gives 0.5.
    fade.SetEase(eng::Ease::Linear);
    engine().RunFor(0.25, 0.05);
    EXPECT_NEAR(image->GetColor().a, 0.5f, 0.06f);
    EXPECT_FLOAT_EQ(image->GetColor().g, 0.4f);
    engine().RunFor(0.3, 0.05);
    EXPECT_EQ(image->GetColor(), eng::Color(0.2f, 0.4f, 0.6f, 0));
    EXPECT_FALSE(fade.IsActive());

    CommonStaticClassExtension::TweenAlpha(image, 0, 1, 1);
    eng::DestroyImmediate(image->GetNode());
    Steps(3);  // the fade died with its image
    EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
    EXPECT_FALSE(CommonStaticClassExtension::TweenAlpha(nullptr, 0, 1, 1).IsActive());
}

// --- Emptying a node ---

class Recorder : public eng::Component {
public:
    // The callbacks write through this pointer unchecked, so a live Recorder needs a journal that
    // outlasts its node.
    explicit Recorder(testsupport::Journal* journal = nullptr) : journal_(journal) {}

protected:
    void OnDisable() override { journal_->push_back("disable " + GetNode()->Name()); }
    void OnDestroy() override { journal_->push_back("destroy " + GetNode()->Name()); }

private:
    testsupport::Journal* journal_;
};

TEST_F(UIHelpers, DestroyChildTranformDestroysEveryChildAtOnceLastFirst) {
    eng::Node* parent = eng::Node::Create("Screens");
    // The parent records too, so its absence from the journal shows that it was neither disabled
    // nor destroyed.
    parent->AddComponent<Recorder>(&j);
    for (const char* name : {"A", "B", "C"}) parent->CreateChild(name)->AddComponent<Recorder>(&j);
    parent->GetChild(1)->CreateChild("B1")->AddComponent<Recorder>(&j);

    CommonStaticClassExtension::DestroyChildTranform(parent);
    EXPECT_EQ(parent->ChildCount(), 0u);
    // Within one child, disabling goes from the top down and destroying from the bottom up, which
    // is why B1 is destroyed before B.
    EXPECT_EQ(j, (testsupport::Journal{"disable C", "destroy C", "disable B", "disable B1", "destroy B1",
                                       "destroy B", "disable A", "destroy A"}));
    // Nothing is left for the end of the frame, so the children are gone before the call returns.
    EXPECT_EQ(engine().PendingDestroyCount(), 0u);
    CommonStaticClassExtension::DestroyChildTranform(parent);  // already empty
    CommonStaticClassExtension::DestroyChildTranform(nullptr);
    EXPECT_EQ(j.size(), 8u);
}

}  // namespace
