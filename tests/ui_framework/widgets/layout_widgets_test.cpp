// The kit's layout widgets: the grid that reserves its fixed columns, the aspect fitter's
// activation condition, the colour slider, the mask-padding slider and the shared text size.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "testsupport/ui_fixture.hpp"
#include "ui_framework/widgets/color_slider.hpp"
#include "ui_framework/widgets/sync_text_size.hpp"
#include "ui_framework/widgets/zembra_aspect_fitter.hpp"
#include "ui_framework/widgets/zembra_grid_layout_group.hpp"
#include "ui_framework/widgets/zembra_slider_by_rect_mask.hpp"

namespace {

using eng::RectTransform;
using eng::Vec2;
using Zembra::UI::ZembraGridLayoutGroup;

// The child's left and top edges measured from the group's left and top edges.
Vec2 TopLeft(const RectTransform* child, const RectTransform* group) {
    // Works for a direct child without scale or rotation. The y axis points up, so the vertical
    // distance is the group's top minus the child's top. With centred pivots, a 400 x 400 group
    // and a 100 x 100 child at local (-100, 0) give x = -50 - 100 + 200 = 50 and y = 200 - (50 +
    // 0) = 150.
    const eng::Rect g = group->GetRect();
    const eng::Rect c = child->GetRect();
    const eng::Vec3 p = child->GetNode()->LocalPosition();
    return {c.XMin() + p.x - g.XMin(), g.YMax() - (c.YMax() + p.y)};
}

class LayoutWidgets : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas_ = MakeCanvas();
    }
    // The children start at 5 x 5, so a later size of 100 x 100 can only come from the grid.
    // Children are appended to the shared list, so a second call in one test would shift the
    // indices.
    ZembraGridLayoutGroup* MakeGrid(Vec2 size, int children) {
        group_ = MakeRect(canvas_->GetNode(), "Grid", size);
        auto* g = group_->GetNode()->AddComponent<ZembraGridLayoutGroup>();
        for (int i = 0; i < children; ++i) kids_.push_back(MakeRect(group_->GetNode(), "cell" + std::to_string(i), {5, 5}));
        return g;
    }
    // Lays out inside the call, so positions can be read without stepping a frame. Needs a group
    // made by MakeGrid first.
    void Rebuild() { eng::LayoutRebuilder::ForceRebuildLayoutImmediate(group_); }

    eng::Canvas* canvas_ = nullptr;
    RectTransform* group_ = nullptr;
    std::vector<RectTransform*> kids_;
};

// With cells of 100 the reserved block starts at (400 - 3 * 100) / 2 = 50. Centring just the two
// occupied columns would start at 100 instead. Vertically one row gives (400 - 100) / 2 = 150.
TEST_F(LayoutWidgets, FixedColumnsReserveTheWholeBlockForTheAlignment) {
    auto* g = MakeGrid({400, 400}, 2);
    g->setConstraint(ZembraGridLayoutGroup::Constraint::FixedColumnCount);
    g->setConstraintCount(3);
    g->SetChildAlignment(eng::TextAnchor::MiddleCenter);
    Rebuild();
    // The block is 3 cells wide (x from 50) and one row high (y from 150): the children take the
    // first two cells, the third stays empty.
    EXPECT_EQ(TopLeft(kids_[0], group_), (Vec2{50, 150}));
    EXPECT_EQ(TopLeft(kids_[1], group_), (Vec2{150, 150}));
    EXPECT_EQ(kids_[1]->Size(), (Vec2{100, 100}));
}

TEST_F(LayoutWidgets, FixedColumnsWithSevenChildrenAndEitherStartCorner) {
    auto* g = MakeGrid({400, 400}, 7);
    g->setConstraint(ZembraGridLayoutGroup::Constraint::FixedColumnCount);
    g->setConstraintCount(3);
    g->setSpacing({10, 10});
    Rebuild();
    // Index 4 is row 1, column 1, and each step is 100 + 10, hence 110 both ways. Index 6 opens
    // row 2 at y = 220.
    EXPECT_EQ(TopLeft(kids_[4], group_), (Vec2{110, 110}));
    EXPECT_EQ(TopLeft(kids_[6], group_), (Vec2{0, 220}));
    // Three columns and three rows each need 3 * 100 + 2 * 10 = 320; the last row counts in full
    // although it holds one child.
    EXPECT_FLOAT_EQ(g->PreferredWidth(), 320);
    EXPECT_FLOAT_EQ(g->PreferredHeight(), 320);
    g->setStartCorner(ZembraGridLayoutGroup::Corner::UpperRight);
    Rebuild();
    // The right-hand corner mirrors columns within the reserved block, not within the group:
    // column 0 becomes column 2 at x = 220, not 300.
    EXPECT_EQ(TopLeft(kids_[6], group_), (Vec2{220, 220}));
    // A count of zero is raised to one, so the column count can still be used as a divisor.
    g->setConstraintCount(0);
    EXPECT_EQ(g->constraintCount(), 1);
}

TEST_F(LayoutWidgets, GridWithoutChildrenOrCellWidthLaysOutWithoutFault) {
    auto* g = MakeGrid({330, 400}, 0);
    g->setConstraint(ZembraGridLayoutGroup::Constraint::FixedColumnCount);
    g->setConstraintCount(3);
    Rebuild();
    EXPECT_FLOAT_EQ(g->PreferredHeight(), -0.0f);  // no rows

    // A cell plus spacing of 0 or less: every child on one row, also in the flexible input.
    g->setConstraint(ZembraGridLayoutGroup::Constraint::Flexible);
    // Width 0 with no spacing makes the horizontal step zero, which must not be used as a divisor.
    // All four children share one row, so the height is a single cell of 50 and the last child
    // sits at y = 0.
    g->setCellSize({0, 50});
    for (int i = 0; i < 4; ++i) kids_.push_back(MakeRect(group_->GetNode(), "cell" + std::to_string(i), {5, 5}));
    Rebuild();
    EXPECT_FLOAT_EQ(g->PreferredHeight(), 50);
    EXPECT_FLOAT_EQ(TopLeft(kids_[3], group_).y, 0);
    // Converting NaN or infinity to int is undefined in C++, so these inputs need results of their
    // own: one cell for NaN, the largest int for infinite space or a step that is not positive.
    EXPECT_EQ(ZembraGridLayoutGroup::CellsThatFit(100, -5), INT_MAX);
    EXPECT_EQ(ZembraGridLayoutGroup::CellsThatFit(NAN, 10), 1);
    EXPECT_EQ(ZembraGridLayoutGroup::CellsThatFit(INFINITY, 10), INT_MAX);
}

struct FitCase {
    Zembra::UI::ZembraAspectFitter::ActiveCondition condition;
    Zembra::UI::ZembraAspectFitter::AspectMode mode;
    // The expected difference from the parent's size, as the anchors stretch: {-200, 0} in a 1000
    // x 400 parent means 800 x 400, and zero means an exact match.
    Vec2 sizeDelta;
};

// The parent's ratio is 1000 / 400 = 2.5 and the requested one is 2. Fitting keeps the height, 400
// * 2 = 800 wide, so 200 less than the parent. Enveloping keeps the width, 1000 / 2 = 500 high, so
// 100 more. When the parent's own ratio takes over, both modes end at its exact size.
TEST_F(LayoutWidgets, AspectFitterConditionAndTheExclusiveOrOfBothModes) {
    using F = Zembra::UI::ZembraAspectFitter;
    const FitCase cases[] = {
        {F::ActiveCondition::Always, F::AspectMode::FitInParent, {-200, 0}},
        {F::ActiveCondition::LargerRatio, F::AspectMode::FitInParent, {-200, 0}},  // 800 < 1000: not met
        {F::ActiveCondition::SmallerRatio, F::AspectMode::FitInParent, {0, 0}},    // r becomes 2.5
        {F::ActiveCondition::Always, F::AspectMode::EnvelopeParent, {0, 100}},     // 1000 x 500
        {F::ActiveCondition::LargerRatio, F::AspectMode::EnvelopeParent, {0, 100}},
        {F::ActiveCondition::SmallerRatio, F::AspectMode::EnvelopeParent, {0, 0}},
    };
    RectTransform* parent = MakeRect(canvas_->GetNode(), "Parent", {1000, 400});
    for (const FitCase& c : cases) {
        RectTransform* rt = MakeRect(parent->GetNode(), "Fitted", {10, 10});
        auto* fitter = rt->GetNode()->AddComponent<F>();
        // A plain field, so it is set before the setters; the size is read right after them, and
        // the refit they cause must already see the condition.
        fitter->m_ActiveCondition = c.condition;
        fitter->setAspectRatio(2);
        fitter->setAspectMode(c.mode);
        EXPECT_EQ(rt->SizeDelta(), c.sizeDelta) << int(c.condition) << " " << int(c.mode);
        EXPECT_EQ(rt->AnchorMax(), (Vec2{1, 1}));
        eng::DestroyImmediate(rt->GetNode());
    }
    RectTransform* rt = MakeRect(parent->GetNode(), "Wide", {300, 10});
    auto* fitter = rt->GetNode()->AddComponent<F>();
    fitter->setAspectRatio(3);
    fitter->setAspectMode(F::AspectMode::WidthControlsHeight);
    // Height follows width: 300 / 3 = 100. After the resize below it is 600 / 3 = 200, which
    // overrides the 100 passed in.
    EXPECT_FLOAT_EQ(rt->Size().y, 100);
    rt->SetSizeDelta({600, 100});  // a size change refits
    EXPECT_FLOAT_EQ(rt->Size().y, 200);
}

TEST_F(LayoutWidgets, ColorSliderBlendsOrSwitchesAtTheFullValue) {
    eng::Node* n = MakeRect(canvas_->GetNode(), "Slider", {100, 20})->GetNode();
    // Kept inactive until the fill image is assigned, because enabling the component already
    // colours it.
    n->SetActive(false);
    auto* slider = n->AddComponent<eng::Slider>();
    auto* cs = n->AddComponent<Zembra::UI::ColorSlider>();
    cs->sliderFill = MakeImage(n, "Fill", {100, 20});
    n->SetActive(true);
    EXPECT_EQ(cs->sliderFill->GetColor(), cs->colorLoading);  // applied when enabled
    // Without blending the colour is a switch and not a gradient: 0.999 still shows the loading
    // colour and exactly 1 shows the full one.
    slider->SetValue(0.999f);
    EXPECT_EQ(cs->sliderFill->GetColor(), cs->colorLoading);
    slider->SetValue(1.0f);
    EXPECT_EQ(cs->sliderFill->GetColor(), cs->colorFull);
    cs->lerpColor = true;
    slider->SetValue(0.5f);
    // Halfway between both colours, so 0.75 is the mean of their red values.
    EXPECT_FLOAT_EQ(cs->sliderFill->GetColor().r, 0.75f);
    n->SetActive(false);  // unsubscribed
    slider->SetValue(0);
    EXPECT_FLOAT_EQ(cs->sliderFill->GetColor().r, 0.75f);
}

TEST_F(LayoutWidgets, MaskSliderPadsTheHiddenShareFromTheStartSide) {
    using D = eng::SlideDirection;
    RectTransform* maskRect = MakeRect(canvas_->GetNode(), "Mask", {200, 50});
    auto* mask = maskRect->GetNode()->AddComponent<eng::RectMask2D>();
    auto* bar = maskRect->GetNode()->AddComponent<Zembra::UI::ZembraSliderByRectMask>();
    bar->rectMask = mask;
    // Clamped to 1, where nothing is hidden and the padding is zero.
    bar->setValue(1.5f);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_EQ(mask->Padding(), eng::Vec4::Zero());
    bar->setValue(0);
    EXPECT_EQ(mask->Padding(), (eng::Vec4{0, 0, 200, 0}));  // the whole fill hidden
    // At 0.25 three quarters are hidden: 200 * 0.75 = 150 across or 50 * 0.75 = 37.5 upwards. The
    // padding goes to the side the fill has yet to reach, in the order left, bottom, right, top.
    const std::pair<D, eng::Vec4> cases[] = {{D::LeftToRight, {0, 0, 150, 0}},
                                             {D::RightToLeft, {150, 0, 0, 0}},
                                             {D::BottomToTop, {0, 0, 0, 37.5f}},
                                             {D::TopToBottom, {0, 37.5f, 0, 0}}};
    for (const auto& [direction, padding] : cases) {
        bar->direction = direction;
        // From the second case on the value is already 0.25, so the setter must redraw even when
        // the value does not change; the direction is a plain field.
        bar->setValue(0.25f);
        EXPECT_EQ(mask->Padding(), padding) << int(direction);
    }
    maskRect->SetSizeDelta({400, 100});  // a size change redraws the current value
    // The last direction, top to bottom, is still set, so the new height gives 100 * 0.75 = 75 at
    // the bottom.
    EXPECT_EQ(mask->Padding(), (eng::Vec4{0, 75, 0, 0}));
}

class SyncText : public LayoutWidgets {
protected:
    // Best fit may choose between 10 and 40, so the text length decides the size until a lower
    // maximum is imposed.
    eng::Text* Label(eng::Node* parent, const std::string& text, Vec2 size) {
        auto* t = MakeRect(parent, "Label", size)->GetNode()->AddComponent<eng::Text>();
        t->SetText(text);
        t->SetResizeTextForBestFit(true);
        t->SetResizeTextMinSize(10);
        t->SetResizeTextMaxSize(40);
        return t;
    }
};

TEST_F(SyncText, TheSmallestBestFitBecomesEveryMaximumAfterTheDelay) {
    eng::Node* n = canvas_->GetNode()->CreateChild("Group");
    // Inactive while the list is filled, so the delay starts with both labels in place.
    n->SetActive(false);
    auto* sync = n->AddComponent<Zembra::UI::SyncTextSize>();
    eng::Text* shortLabel = Label(canvas_->GetNode(), "OK", {300, 60});
    eng::Text* longLabel = Label(canvas_->GetNode(), "A much longer label", {300, 60});
    sync->texts = {shortLabel, longLabel};
    n->SetActive(true);
    const int smallest = longLabel->ChosenFontSize();
    // If both labels chose the same size, the checks below would pass without any syncing.
    ASSERT_LT(smallest, shortLabel->ChosenFontSize());
    Step(0.05);
    EXPECT_EQ(shortLabel->ResizeTextMaxSize(), 40);  // not before timeDelaySync
    // Adds 0.12 s to the 0.05 s already passed, which takes the clock beyond the delay.
    Steps(6, 0.02);
    EXPECT_EQ(sync->curMinSize, smallest);
    EXPECT_EQ(shortLabel->ResizeTextMaxSize(), smallest);
    EXPECT_EQ(shortLabel->ChosenFontSize(), smallest);
}

TEST_F(SyncText, AFirstTextWithoutCanvasLeavesTheSizes) {
    auto detached = eng::Node::CreateDetached("Loose");
    detached->AddComponent<RectTransform>()->SetSizeDelta({50, 20});
    auto* loose = detached->AddComponent<eng::Text>();
    auto* sync = canvas_->GetNode()->AddComponent<Zembra::UI::SyncTextSize>();
    sync->texts = {loose, Label(canvas_->GetNode(), "Label", {50, 20})};
    // Called directly, so no delay has to pass. The first text has no canvas, and that alone stops
    // the pass: the second label keeps its maximum of 40 although it is on a canvas.
    sync->RecalculateSize();
    EXPECT_EQ(sync->curMinSize, 10000);
    EXPECT_EQ(sync->texts[1]->ResizeTextMaxSize(), 40);
    sync->texts.clear();
    // An empty list gives back the start value of the minimum search, the same 10000 as above.
    EXPECT_EQ(sync->GetMinSize(), 10000);
}

}  // namespace
