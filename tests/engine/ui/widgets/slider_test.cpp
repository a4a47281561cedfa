// Sliders and scrollbars: clamping, whole numbers, notification, visuals per direction and dragging.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "engine/ui/widgets/scrollbar.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "testsupport/widget_fixture.hpp"

namespace {

using eng::RectTransform;
using eng::Scrollbar;
using eng::SlideDirection;
using eng::Slider;
using eng::Vec2;

// A 200 x 20 slider at the canvas centre (screen x 440..640): a fill area and a handle area
// stretched over it, a fill stretched by its anchors and a 20-unit handle.
class SliderTest : public widgettest::WidgetTest {
protected:
    // The base set-up runs first because the widgets are built on its canvas. The listener is
    // added last, so nothing that happens while the rects are wired up lands in values.
    void SetUp() override {
        WidgetTest::SetUp();
        slider = MakeWidget<Slider>("Slider", {200, 20});
        eng::Node* fillArea = MakeStretched(slider->GetNode(), "Fill Area")->GetNode();
        fill = MakeStretched(fillArea, "Fill");
        eng::Node* handleArea = MakeStretched(slider->GetNode(), "Handle Slide Area")->GetNode();
        handle = MakeStretched(handleArea, "Handle");
        // The slider collapses the handle's anchors to one point along its axis, so this size
        // delta alone gives the handle its 20-unit width.
        handle->SetSizeDelta({20, 0});
        handle->GetNode()->AddComponent<eng::Image>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->onValueChanged.Add([this](float v) { values.push_back(v); });
    }
    // Calls the handler directly at the slider's mid-height, so no event system or frame step is
    // involved.
    void Press(float x) {
        auto data = Pointer({x, 960});
        slider->OnPointerDown(data);
    }
    // Relies on an earlier Press, which decides how far the pointer sits from the handle's
    // reference point.
    void DragTo(float x) {
        auto data = Pointer({x, 960});
        slider->OnDrag(data);
    }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    // Each value passed to onValueChanged, in call order.
    std::vector<float> values;
};

// Starting from 0, the calls give 0.5 (recorded), 0.5 (no change), 0.7 (silent), 1 (recorded) and
// 1 again (no change). Shrinking the maximum to 0.5 moves the value, so that is recorded as the
// third entry. With a minimum of -1 the normalised value is 1.5 / 1.5 = 1.
TEST_F(SliderTest, NotifiesOnlyOnChangeAndNeverWithoutNotify) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValueWithoutNotify(0.7f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
    slider->SetValue(2);  // clamped to the maximum
    slider->SetValue(5);  // still the maximum: no change
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.f}));
    slider->SetMaxValue(0.5f);  // the range shrinks below the value
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(values.back(), 0.5f);
    slider->SetMinValue(-1);
    EXPECT_EQ(values.size(), 3u) << "widening the range keeps the value";
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.f);
}

TEST_F(SliderTest, WholeNumbersRoundHalvesToEvenWithinTheRange) {
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Rounding must also stay in
    // range: -0.6 ends at 0 and 10.7 at 10.
    const struct {
        float in, out;
    } cases[] = {{2.4f, 2}, {2.5f, 2}, {3.5f, 4}, {6.6f, 7}, {-0.6f, 0}, {10.7f, 10}};
    for (const auto& c : cases) {
        slider->SetValueWithoutNotify(c.in);
        EXPECT_EQ(slider->Value(), c.out) << c.in;
    }
    slider->SetWholeNumbers(false);
    slider->SetWholeNumbers(true);
    // The rounded 4 is what gets stored, not 4.25. A scrollbar differs: it keeps the raw value
    // behind its steps.
    slider->SetValueWithoutNotify(4.25f);
    slider->SetWholeNumbers(false);
    EXPECT_EQ(slider->Value(), 4.f) << "turning whole numbers off keeps the rounded value";
}

// A NaN compares unequal even to itself, so a plain "has it changed" check would notify on each
// call, and clamping by comparisons may let it through.
TEST_F(SliderTest, ANotANumberIsRefusedAndTheValueStays) {
    // A progress bar fed 0 / 0 by game code.
    slider->SetValue(0.25f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(Slider*)> set;
    } cases[] = {
        {"value", [&](Slider* s) { s->SetValue(nan); }},
        {"value without notify", [&](Slider* s) { s->SetValueWithoutNotify(nan); }},
        {"normalised value", [&](Slider* s) { s->SetNormalizedValue(nan); }},
        {"minimum", [&](Slider* s) { s->SetMinValue(nan); }},
        {"maximum", [&](Slider* s) { s->SetMaxValue(nan); }},
    };
    for (const auto& c : cases) {
        // A fresh capture per case, so the warning has to come from the setter under test and not
        // from an earlier one.
        eng::LogCapture log;
        c.set(slider);
        c.set(slider);
        EXPECT_FLOAT_EQ(slider->Value(), 0.25f) << c.name;
        EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f) << c.name;
        EXPECT_EQ(values, (std::vector<float>{0.25f})) << c.name;
        EXPECT_EQ(handle->AnchorMin().x, 0.25f) << c.name;
        EXPECT_TRUE(log.Contains("Slider", eng::LogLevel::Warning)) << c.name;
    }
}

// The default maximum is 1, so the minimum passes it before the second call closes the range at 3.
// Normalising would then divide 0 by 0, and 0 is the agreed answer.
TEST_F(SliderTest, EmptyRangeReadsZeroNormalised) {
    slider->SetMinValue(3);
    slider->SetMaxValue(3);
    EXPECT_FLOAT_EQ(slider->Value(), 3.f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.f);
}

// A value of 1 in 0..4 is 0.25 of the way. The reversed directions measure from the far end, so
// RightToLeft fills 0.75..1. The handle's two anchors coincide along the sliding axis and span the
// full cross axis.
TEST_F(SliderTest, FillAndHandleAnchorsFollowTheValueInEachDirection) {
    const struct {
        SlideDirection dir;
        Vec2 fillMin, fillMax, handleMin, handleMax;
    } cases[] = {
        {SlideDirection::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}},
        {SlideDirection::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}},
        {SlideDirection::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
        {SlideDirection::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {1, 0.75f}},
    };
    slider->SetMaxValue(4);
    slider->SetValue(1);
    for (const auto& c : cases) {
        // The value is not set again inside the loop, so changing the direction must refresh the
        // anchors by itself.
        slider->SetDirection(c.dir);
        EXPECT_EQ(fill->AnchorMin(), c.fillMin) << int(c.dir);
        EXPECT_EQ(fill->AnchorMax(), c.fillMax) << int(c.dir);
        EXPECT_EQ(handle->AnchorMin(), c.handleMin) << int(c.dir);
        EXPECT_EQ(handle->AnchorMax(), c.handleMax) << int(c.dir);
    }
    auto* image = fill->GetNode()->AddComponent<eng::Image>();
    image->SetType(eng::Image::Type::Filled);
    slider->SetValue(3);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.75f) << "a filled image shows the value by its fill amount";
    EXPECT_EQ(fill->AnchorMax(), (Vec2{1, 1}));
}

TEST_F(SliderTest, PressBesideTheHandleJumpsThereAndDraggingFollowsThePointer) {
    slider->SetMaxValue(10);
    // At value 0 the handle covers x 430..450, so 590 misses it and the value jumps to 150 / 200 *
    // 10 = 7.5.
    Press(590);  // 150 of 200 units from the left end
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
    DragTo(490);
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    DragTo(300);  // past the end
    EXPECT_FLOAT_EQ(slider->Value(), 0.f);
    EXPECT_EQ(values, (std::vector<float>{7.5f, 2.5f, 0.f}));
}

TEST_F(SliderTest, PressOnTheHandleKeepsTheGrabPointUnderThePointer) {
    slider->SetMaxValue(10);
    slider->SetValue(5);  // handle centre at x 540
    values.clear();
    // The handle covers 530..550, so this grabs it 5 units right of its centre. Dragging to 565
    // puts the centre at 560, and 120 / 200 * 10 = 6.
    Press(545);
    EXPECT_TRUE(values.empty()) << "grabbing the handle does not move it";
    DragTo(565);  // handle centre follows to 560
    EXPECT_FLOAT_EQ(slider->Value(), 6.f);
}

// The grab offset has to be measured so that the pivot cancels out; otherwise the first drag, even
// to the same point, would shift the value.
TEST_F(SliderTest, AGrabbedHandleStaysUnderThePointerWhateverItsPivot) {
    slider->SetMaxValue(10);
    const struct {
        Vec2 pivot;
        float press;  // a point on the handle
        SlideDirection dir;
    } cases[] = {
        {{0.5f, 0.5f}, 545, SlideDirection::LeftToRight},
        {{0, 0.5f}, 545, SlideDirection::LeftToRight},  // the handle spans 540..560
        {{1, 0.5f}, 525, SlideDirection::LeftToRight},  // 520..540
        {{0, 0.5f}, 545, SlideDirection::RightToLeft},
    };
    for (const auto& c : cases) {
        slider->SetDirection(c.dir);
        handle->SetPivot(c.pivot);
        // Resets what the previous case's drag left behind. The middle value sits at x 540 in both
        // directions, so the press points hold for either.
        slider->SetValue(5);  // the handle's anchors at x 540
        Press(c.press);
        EXPECT_FLOAT_EQ(slider->Value(), 5) << "pivot " << c.pivot.x << ": pressing the handle does not move it";
        DragTo(c.press);
        EXPECT_FLOAT_EQ(slider->Value(), 5) << "pivot " << c.pivot.x;
        // 20 of 200 units is a tenth of the range, so the value moves by 1, downwards when the
        // slider runs right to left.
        DragTo(c.press + 20);
        EXPECT_FLOAT_EQ(slider->Value(), c.dir == SlideDirection::LeftToRight ? 6 : 4) << "pivot " << c.pivot.x;
    }
}

TEST_F(SliderTest, DraggingRightToLeftCountsFromTheRightEnd) {
    slider->SetDirection(SlideDirection::RightToLeft);
    // 590 is 50 units from the right end at 640, and 50 / 200 = 0.25.
    Press(590);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
}

TEST_F(SliderTest, DragNeedsThePrimaryButtonAndAnInteractableSlider) {
    auto right = Pointer({590, 960}, eng::InputButton::Right);
    slider->OnPointerDown(right);
    slider->SetInteractable(false);
    Press(590);
    DragTo(600);
    EXPECT_TRUE(values.empty());
    auto data = Pointer({590, 960});
    // The slider is still not interactable here; the threshold is switched off regardless.
    slider->OnInitializePotentialDrag(data);
    EXPECT_FALSE(data.useDragThreshold) << "a slider drags from the first pixel";
}

// Each input change gets its own step, so press, move and release arrive as separate events. The
// press jumps to 50 / 200 = 0.25, and the move to 615 gives 175 / 200 = 0.875.
TEST_F(SliderTest, DraggingThroughInputMovesTheValue) {
    MakeEventSystem();
    eng::Input::PressTouch(0, {490, 960});
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    eng::Input::MoveTouch(0, {615, 960});
    Step();
    eng::Input::ReleaseTouch(0);
    Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.875f);
}

// A 200-unit horizontal track at the canvas centre (x 440..640) with a handle area over it.
class ScrollbarTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        bar = MakeWidget<Scrollbar>("Scrollbar", {200, 20});
        eng::Node* area = MakeStretched(bar->GetNode(), "Sliding Area")->GetNode();
        handle = MakeStretched(area, "Handle");
        handle->GetNode()->AddComponent<eng::Image>();
        bar->SetHandleRect(handle);
        bar->onValueChanged.Add([this](float v) { values.push_back(v); });
    }
    Scrollbar* bar = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

// Five steps allow 0, 0.25, 0.5, 0.75 and 1. Both 0.3 and 0.32 snap to 0.25, so the second is
// silent, while 0.4 * 4 = 1.6 rounds to 2 and gives 0.5. The step count itself is capped at 11.
TEST_F(ScrollbarTest, StepsSnapTheValueAndNotifyOnlyWhenTheSnappedValueChanges) {
    bar->SetNumberOfSteps(5);
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
    bar->SetValue(0.32f);
    bar->SetValue(0.4f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f}));
    bar->SetNumberOfSteps(0);
    EXPECT_FLOAT_EQ(bar->Value(), 0.4f) << "without steps the stored value shows again";
    bar->SetValue(-3);
    EXPECT_FLOAT_EQ(bar->Value(), 0.f);
    bar->SetNumberOfSteps(40);
    EXPECT_EQ(bar->NumberOfSteps(), 11);
}

TEST_F(ScrollbarTest, ChangingTheStepsNotifiesWhenTheSnappedValueMoves) {
    bar->SetValue(0.3f);
    bar->SetNumberOfSteps(2);  // 0.3 now snaps to 0
    EXPECT_FLOAT_EQ(bar->Value(), 0.f);
    bar->SetNumberOfSteps(3);  // and now to 0.5
    bar->SetNumberOfSteps(5);  // 0.25
    bar->SetNumberOfSteps(9);  // 0.25 again: no change, no call
    bar->SetNumberOfSteps(0);  // the stored 0.3 shows again
    EXPECT_EQ(values, (std::vector<float>{0.3f, 0.f, 0.5f, 0.25f, 0.3f}));
    // The handle's start is value * (1 - size); the default size of 0.2 leaves 0.8 of the track as
    // travel.
    EXPECT_NEAR(handle->AnchorMin().x, 0.3f * 0.8f, 1e-6);
}

TEST_F(ScrollbarTest, ANotANumberIsRefusedAndTheHandleStays) {
    bar->SetSize(0.5f);
    bar->SetValue(0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(Scrollbar*)> set;
    } cases[] = {
        {"value", [&](Scrollbar* b) { b->SetValue(nan); }},
        {"value without notify", [&](Scrollbar* b) { b->SetValueWithoutNotify(nan); }},
        {"size", [&](Scrollbar* b) { b->SetSize(nan); }},
    };
    for (const auto& c : cases) {
        eng::LogCapture log;
        c.set(bar);
        c.set(bar);
        EXPECT_FLOAT_EQ(bar->Value(), 0.5f) << c.name;
        EXPECT_FLOAT_EQ(bar->Size(), 0.5f) << c.name;
        EXPECT_EQ(values, (std::vector<float>{0.5f})) << c.name;
        // Half of the 0.5 travel left by a size of 0.5. A NaN size would spoil this anchor as much
        // as a NaN value.
        EXPECT_EQ(handle->AnchorMin().x, 0.25f) << c.name;
        EXPECT_TRUE(log.Contains("Scrollbar", eng::LogLevel::Warning)) << c.name;
    }
}

TEST_F(ScrollbarTest, HandleCoversTheSizeAtTheValue) {
    bar->SetSize(0.2f);
    bar->SetValue(0.5f);
    EXPECT_NEAR(handle->AnchorMin().x, 0.4f, 1e-6);
    EXPECT_NEAR(handle->AnchorMax().x, 0.6f, 1e-6);
    bar->SetDirection(SlideDirection::RightToLeft);
    bar->SetValue(0.25f);
    EXPECT_NEAR(handle->AnchorMin().x, 0.6f, 1e-6);
    EXPECT_NEAR(handle->AnchorMax().x, 0.8f, 1e-6);
    bar->SetDirection(SlideDirection::BottomToTop);
    EXPECT_EQ(handle->AnchorMin().x, 0.f);
    EXPECT_NEAR(handle->AnchorMin().y, 0.2f, 1e-6);
}

TEST_F(ScrollbarTest, DraggingTheHandleMovesTheValueWithIt) {
    bar->SetSize(0.2f);  // a 40-unit handle over 160 units of travel; at 0 it spans x 440..480
    auto data = Pointer({465, 960});
    // Records the grab point, 5 units right of the handle's centre at 460; OnDrag depends on it.
    bar->OnBeginDrag(data);
    data.position = {545, 960};  // the handle centre follows to 540, its left edge to 520
    bar->OnDrag(data);
    // The left edge has moved 80 of the 160 units of travel, hence 0.5.
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    data.position = {900, 960};
    bar->OnDrag(data);
    EXPECT_FLOAT_EQ(bar->Value(), 1.f);
}

}  // namespace
