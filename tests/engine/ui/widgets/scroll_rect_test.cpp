// The standard scroll view: dragging, inertia and the elastic return stepped frame by frame,
// clamping, the wheel, normalised positions, scrollbars, and a derived view with its own bounds.
//
// Expected positions are worked out by hand from the documented motion rules with a frame of
// dt = 1/60 s:
//   - over-stretch damping: (1 - 1 / (|d| * 0.55 / view + 1)) * view;
//   - critically damped spring with smooth time T: w = 2 / T, x = w * dt,
//     k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3), c = current - target, t = (v + w c) dt,
//     v' = (v - w t) k, p' = target + (c + t) k;
//   - inertia: v' = v * 0.135^dt, p' = p + v' dt; speeds below 1 snap to 0;
//   - drag speed: v' = v + (measured - v) * 10 dt.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/widgets/scroll_rect.hpp"
#include "engine/ui/widgets/scrollbar.hpp"
#include "testsupport/widget_fixture.hpp"

namespace {

using eng::Bounds;
using eng::Node;
using eng::PointerEventData;
using eng::RectTransform;
using eng::ScrollRect;
using eng::ScrollRectBase;
using eng::Scrollbar;
using eng::Vec2;
using widgettest::kCentre;

constexpr double kDt = 1.0 / 60.0;
constexpr float kTol = 1e-3f;

// A 200 x 200 scroll view at the canvas centre (screen y 860..1060) with a viewport stretched
// over it and a 200 x 1000 content hung from the viewport's top edge (anchored position 0 shows
// its top; y 800 shows its bottom).
class ScrollRectTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Build<ScrollRect>();
    }
    template <class T>
    T* Build() {
        scrollNode = MakeImage(canvas->GetNode(), "Scroll", {200, 200})->GetNode();
        T* view = scrollNode->AddComponent<T>();
        scroll = view;
        viewport = MakeStretched(scrollNode, "Viewport");
        content = MakeRect(viewport->GetNode(), "Content", {0, 1000});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->SetViewport(viewport);
        scroll->SetContent(content);
        scroll->horizontal = false;
        scroll->onValueChanged.Add([this](Vec2 p) { changes.push_back(p); });
        Step();
        return view;
    }
    float Y() const { return content->AnchoredPosition().y; }

    // A drag of the primary button from `from` by `dy` screen pixels, delivered by hand.
    PointerEventData BeginDrag(Vec2 from) {
        PointerEventData data = Pointer(from);
        scroll->OnInitializePotentialDrag(data);
        scroll->OnBeginDrag(data);
        return data;
    }
    void DragBy(PointerEventData& data, float dy) {
        data.position = {data.position.x, data.position.y + dy};
        scroll->OnDrag(data);
    }
    void Wheel(float y) {
        PointerEventData data = Pointer(kCentre);
        data.scrollDelta = {0, y};
        scroll->OnScroll(data);
    }

    Node* scrollNode = nullptr;
    ScrollRectBase* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> changes;
};

TEST_F(ScrollRectTest, DefaultsAreThoseOfTheStandardScrollView) {
    ScrollRect fresh;
    EXPECT_TRUE(fresh.horizontal);
    EXPECT_TRUE(fresh.vertical);
    EXPECT_EQ(fresh.movementType, ScrollRect::MovementType::Elastic);
    EXPECT_FLOAT_EQ(fresh.elasticity, 0.1f);
    EXPECT_TRUE(fresh.inertia);
    EXPECT_FLOAT_EQ(fresh.decelerationRate, 0.135f);
    EXPECT_FLOAT_EQ(fresh.scrollSensitivity, 1.0f);
    EXPECT_EQ(fresh.HorizontalScrollbarVisibility(), ScrollRect::ScrollbarVisibility::Permanent);
    EXPECT_EQ(fresh.VerticalScrollbarVisibility(), ScrollRect::ScrollbarVisibility::Permanent);
    EXPECT_EQ(fresh.HorizontalScrollbarSpacing(), 0.f);
    EXPECT_EQ(fresh.Content(), nullptr);
    EXPECT_EQ(fresh.Viewport(), nullptr);
    EXPECT_EQ(fresh.Velocity(), Vec2::Zero());
}

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointerAndReportsTheNewPosition) {
    EXPECT_TRUE(changes.empty()) << "the first layout is not a change";
    auto drag = BeginDrag(kCentre);
    DragBy(drag, 50);
    EXPECT_FLOAT_EQ(Y(), 50);
    scroll->OnEndDrag(drag);
    scroll->StopMovement();
    Step();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 750.f / 800.f, 1e-6);
    Step();
    EXPECT_EQ(changes.size(), 1u) << "nothing moved";
}

TEST_F(ScrollRectTest, OverStretchedDragIsDampedAndSpringsBackFrameByFrame) {
    auto drag = BeginDrag(kCentre);
    DragBy(drag, -100);  // 100 past the top edge
    EXPECT_NEAR(Y(), -43.137255f, kTol);
    scroll->OnEndDrag(drag);  // released before any frame measured a speed
    const float expected[] = {-41.219407f, -36.925149f, -31.755138f, -26.550414f, -21.745718f};
    const float speeds[] = {206.097037f, 295.401195f, 317.551384f, 303.433307f, 271.821476f};
    for (int frame = 0; frame < 5; ++frame) {
        Step(kDt);
        EXPECT_NEAR(Y(), expected[frame], kTol) << "frame " << frame + 1;
        EXPECT_NEAR(scroll->Velocity().y, speeds[frame], 0.01) << "frame " << frame + 1;
    }
    for (int frame = 0; frame < 120; ++frame) Step(kDt);
    EXPECT_NEAR(Y(), 0.f, 1e-3);
    EXPECT_GE(Y(), -1e-3f) << "a critically damped return never overshoots";
}

TEST_F(ScrollRectTest, InertiaCarriesTheDragSpeedAndDecaysOnRealTime) {
    eng::Time::SetTimeScale(0);  // scroll motion runs on real time
    auto drag = BeginDrag(kCentre);
    DragBy(drag, 30);
    Step(kDt);  // measured 30 / dt; the velocity moves a sixth of the way there
    EXPECT_NEAR(scroll->Velocity().y, 300.f, 0.01);
    scroll->OnEndDrag(drag);
    const float expected[] = {34.835881f, 39.513029f, 44.036655f};
    for (float y : expected) {
        Step(kDt);
        EXPECT_NEAR(Y(), y, kTol);
    }
    for (int frame = 3; frame < 171; ++frame) Step(kDt);
    EXPECT_EQ(scroll->Velocity(), Vec2::Zero()) << "below 1 unit/s the motion stops";
    EXPECT_NEAR(Y(), 176.822f, 0.01);
    Step(kDt);
    EXPECT_NEAR(Y(), 176.822f, 0.01);
}

TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsWhenTheDragEnds) {
    scroll->inertia = false;
    auto drag = BeginDrag(kCentre);
    DragBy(drag, 30);
    Step(kDt);
    scroll->OnEndDrag(drag);
    Steps(3);
    EXPECT_FLOAT_EQ(Y(), 30);
    EXPECT_EQ(scroll->Velocity(), Vec2::Zero());
}

TEST_F(ScrollRectTest, PressStopsTheMotionAndCancelEndsTheDrag) {
    auto drag = BeginDrag(kCentre);
    DragBy(drag, 30);
    Step(kDt);
    scroll->OnEndDrag(drag);
    PointerEventData press = Pointer(kCentre);
    scroll->OnInitializePotentialDrag(press);
    EXPECT_EQ(scroll->Velocity(), Vec2::Zero());

    drag = BeginDrag(kCentre);
    DragBy(drag, 20);
    eng::BaseEventData cancel;
    scroll->OnCancel(cancel);
    DragBy(drag, 20);  // ignored: the drag was cancelled
    Step(kDt);
    EXPECT_FLOAT_EQ(Y(), 50);
    EXPECT_EQ(scroll->Velocity(), Vec2::Zero());
}

TEST_F(ScrollRectTest, OnlyThePrimaryButtonDrags) {
    PointerEventData data = Pointer(kCentre, eng::InputButton::Right);
    scroll->OnBeginDrag(data);
    data.position.y += 40;
    scroll->OnDrag(data);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(ScrollRectTest, ClampedMovementStopsAtTheEdgesWithoutStretching) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    auto drag = BeginDrag(kCentre);
    DragBy(drag, -100);
    EXPECT_FLOAT_EQ(Y(), 0);
    DragBy(drag, 1000);  // 900 up from the start, past the bottom end at 800
    EXPECT_FLOAT_EQ(Y(), 800);
    scroll->OnEndDrag(drag);
    Steps(5);
    EXPECT_FLOAT_EQ(Y(), 800) << "inertia is cut at the edge as well";
    Wheel(-30);
    EXPECT_FLOAT_EQ(Y(), 800);
}

TEST_F(ScrollRectTest, UnrestrictedContentStaysWhereItIsLeft) {
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    auto drag = BeginDrag(kCentre);
    DragBy(drag, -100);
    scroll->OnEndDrag(drag);
    Steps(10);
    EXPECT_FLOAT_EQ(Y(), -100);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivityAndSpringsBackSlowerInItsFrame) {
    scroll->scrollSensitivity = 10;
    Wheel(-2);  // turning the wheel down moves the content up, towards its bottom
    EXPECT_FLOAT_EQ(Y(), 20);
    Wheel(5);  // up past the top edge: 30 beyond it
    EXPECT_FLOAT_EQ(Y(), -30);
    Step(kDt);  // smooth time 0.3 in the frame in which the wheel turned
    EXPECT_NEAR(Y(), -29.832240f, kTol);
    Step(kDt);  // back to 0.1
    EXPECT_NEAR(Y(), -28.268373f, kTol);
}

TEST_F(ScrollRectTest, WheelOnAHorizontalOnlyViewScrollsSideways) {
    scroll->horizontal = true;
    scroll->vertical = false;
    content->SetSizeDelta({800, 1000});  // 1000 wide, centred: 400 hidden on each side
    Step();
    Wheel(-3);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 3);
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(ScrollRectTest, NormalisedPositionRoundTrips) {
    const struct {
        float normalised, y;
    } cases[] = {{1, 0}, {0, 800}, {0.25f, 600}, {0.5f, 400}, {1.25f, -200}};
    for (const auto& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.normalised);
        EXPECT_NEAR(Y(), c.y, kTol) << c.normalised;
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.normalised, 1e-5) << c.normalised;
    }
    scroll->SetNormalizedPosition(Vec2{0.5f, 0.75f});
    EXPECT_NEAR(Y(), 200, kTol);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.75f, 1e-5);
}

TEST_F(ScrollRectTest, SettingThePositionIgnoresTinyMovesAndNonFiniteValuesAndStopsThatAxis) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->SetVelocity({0, 500});
    scroll->SetVerticalNormalizedPosition(0.5f + 0.005f / 800);  // 0.005 units: too small
    EXPECT_EQ(scroll->Velocity().y, 500.f);
    scroll->SetVerticalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    scroll->SetVerticalNormalizedPosition(std::numeric_limits<float>::infinity());
    EXPECT_NEAR(Y(), 400, kTol);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_EQ(scroll->Velocity().y, 0.f);
    // Content no wider than the view: the horizontal position reads 0 and cannot move.
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ScrollbarShowsTheVisibleShareAndMovesTheContent) {
    Node* barNode = MakeRect(scrollNode, "Scrollbar", {20, 200})->GetNode();
    auto* bar = barNode->AddComponent<Scrollbar>();
    bar->SetDirection(eng::SlideDirection::BottomToTop);
    scroll->SetVerticalScrollbar(bar);
    Step();
    EXPECT_FLOAT_EQ(bar->Size(), 0.2f);
    EXPECT_FLOAT_EQ(bar->Value(), 1.f);
    bar->SetValue(0.25f);
    EXPECT_NEAR(Y(), 600, kTol);
    auto drag = BeginDrag(kCentre);
    DragBy(drag, 80);
    scroll->OnEndDrag(drag);
    scroll->StopMovement();
    Step();
    EXPECT_NEAR(bar->Value(), 0.15f, 1e-5);
    EXPECT_NEAR(Y(), 680, kTol) << "the bar following the view does not move the view again";

    scroll->SetVerticalScrollbar(nullptr);
    bar->SetValue(1);
    EXPECT_NEAR(Y(), 680, kTol) << "a detached bar no longer scrolls";
}

TEST_F(ScrollRectTest, AutoHideScrollbarShowsOnlyWhileTheContentOverflows) {
    Node* barNode = MakeRect(scrollNode, "Scrollbar", {20, 200})->GetNode();
    auto* bar = barNode->AddComponent<Scrollbar>();
    scroll->SetVerticalScrollbar(bar);
    scroll->SetVerticalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHide);
    Step();
    EXPECT_TRUE(barNode->ActiveSelf());
    content->SetSizeDelta({0, 150});
    Step();
    EXPECT_FALSE(barNode->ActiveSelf());
    scroll->SetVerticalScrollbarVisibility(ScrollRect::ScrollbarVisibility::Permanent);
    Step();
    EXPECT_TRUE(barNode->ActiveSelf());
    scroll->vertical = false;
    Step();
    EXPECT_FALSE(barNode->ActiveSelf()) << "a permanent bar shows while its axis scrolls";
}

TEST_F(ScrollRectTest, ExpandingViewportTakesTheHiddenBarsPlace) {
    Node* barNode = MakeRect(scrollNode, "Scrollbar", {20, 0})->GetNode();
    RectTransform* barRect = RectTransform::Of(barNode);
    barRect->SetAnchors({1, 0}, {1, 1});
    barRect->SetPivot({1, 1});
    auto* bar = barNode->AddComponent<Scrollbar>();
    scroll->SetVerticalScrollbar(bar);
    scroll->SetVerticalScrollbarSpacing(-3);
    scroll->SetVerticalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport);
    Step();
    EXPECT_FLOAT_EQ(viewport->Size().x, 183) << "200 less the bar (20) and its spacing (-3)";
    EXPECT_TRUE(barNode->ActiveSelf());
    content->SetSizeDelta({0, 150});
    Steps(2);
    EXPECT_FLOAT_EQ(viewport->Size().x, 200);
    EXPECT_FALSE(barNode->ActiveSelf());
}

TEST_F(ScrollRectTest, DragThroughInputReachesTheViewFromAChild) {
    MakeEventSystem();
    MakeImage(content->GetNode(), "Row", {200, 100}, {0, 400});  // under the press point, no handlers of its own
    Vec2 at = kCentre;
    eng::Input::PressTouch(0, at);
    Step();
    for (int i = 0; i < 4; ++i) {
        at.y += 20;
        eng::Input::MoveTouch(0, at);
        Step();
    }
    eng::Input::ReleaseTouch(0);
    Step();
    const float released = Y();
    EXPECT_GT(released, 40.f);
    EXPECT_GT(scroll->Velocity().y, 0.f) << "the drag speed carries on after the release";
    Step();
    EXPECT_GT(Y(), released);
}

// A card in the list that passes drags up to the scroll view until it is pulled out, then
// cancels the scroll view's drag on every move.
class PullCard : public eng::Component, public eng::IBeginDragHandler, public eng::IDragHandler, public eng::IEndDragHandler {
public:
    bool pulled = false;
    void OnBeginDrag(PointerEventData& data) override {
        eng::ExecuteEvents::ExecuteHierarchy(GetNode()->Parent(), data, &eng::ExecuteEvents::BeginDrag);
    }
    void OnDrag(PointerEventData& data) override {
        if (!pulled)
            eng::ExecuteEvents::ExecuteHierarchy(GetNode()->Parent(), data, &eng::ExecuteEvents::Drag);
        else
            eng::ExecuteEvents::ExecuteHierarchy(GetNode()->Parent(), data, &eng::ExecuteEvents::Cancel);
    }
    void OnEndDrag(PointerEventData& data) override {
        eng::ExecuteEvents::ExecuteHierarchy(GetNode()->Parent(), data, &eng::ExecuteEvents::EndDrag);
    }
};

TEST_F(ScrollRectTest, ChildPassesDragsUpAndACancelStopsTheView) {
    MakeEventSystem();
    auto* card = MakeImage(content->GetNode(), "Card", {200, 100}, {0, 400})->GetNode()->AddComponent<PullCard>();
    Vec2 at = kCentre;
    auto moveBy = [&](float dy) {
        at.y += dy;
        eng::Input::MoveTouch(0, at);
        Step();
    };
    eng::Input::PressTouch(0, at);
    Step();
    moveBy(20);
    moveBy(20);
    const float scrolled = Y();
    EXPECT_GT(scrolled, 0.f) << "drags passed up scroll the view";
    card->pulled = true;
    moveBy(40);
    moveBy(40);
    EXPECT_EQ(Y(), scrolled) << "after the cancel the view no longer follows";
    EXPECT_EQ(scroll->Velocity(), Vec2::Zero());
}

// A view whose content bounds also take in a marker placed below the content rectangle.
class ExtendedScroll : public ScrollRectBase {
public:
    Bounds GetBounds() const override {
        Bounds b = ScrollRectBase::GetBounds();
        if (RectTransform* m = marker.Get()) b.Encapsulate(BoundsInView(m));
        return b;
    }
    eng::Handle<RectTransform> marker;
};

class ExtendedScrollTest : public ScrollRectTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        extended = Build<ExtendedScroll>();
        // 200 below the content's bottom edge: the scrollable height becomes 1200.
        RectTransform* marker = MakeRect(content->GetNode(), "Marker", {50, 50});
        marker->SetAnchors({0.5f, 0}, {0.5f, 0});
        marker->SetPivot({0.5f, 1});
        marker->SetAnchoredPosition({0, -150});
        extended->marker = marker;
    }
    ExtendedScroll* extended = nullptr;
};

TEST_F(ExtendedScrollTest, DerivedViewIsNotTheStandardType) {
    EXPECT_EQ(scrollNode->GetComponent<ScrollRect>(), nullptr);
    EXPECT_EQ(scrollNode->GetComponent<ScrollRectBase>(), extended);
}

TEST_F(ExtendedScrollTest, DerivedBoundsDriveNormalisedPositionsAndTheElasticEdge) {
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 1000, kTol) << "the bottom end now shows the marker";
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(Y(), 500, kTol);

    scroll->SetVerticalNormalizedPosition(1);
    auto drag = BeginDrag(kCentre);
    DragBy(drag, 950);  // past the plain content's end (800) but inside the extended one
    scroll->OnEndDrag(drag);
    scroll->StopMovement();
    Steps(30);
    EXPECT_NEAR(Y(), 950, kTol) << "no pull back inside the derived bounds";
}

}  // namespace
