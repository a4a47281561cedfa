// The kit's scroll view: content bounds over children with exclusions, centring on a row, and
// the three companions (direction arrows, the eased tweener, list occlusion).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/time.hpp"
#include "testsupport/widget_fixture.hpp"
#include "ui_framework/widgets/zembra_scroll_rect.hpp"
#include "ui_framework/widgets/zembra_scroll_rect_companions.hpp"

namespace {

using eng::RectTransform;
using eng::Vec2;
using Zembra::UI::ZembraScrollRect;

// A 200 x 200 view at the canvas centre with a viewport over it and a content `contentSize`
// hung from the viewport's top-left corner.
template <class View>
class ScrollFixture : public widgettest::WidgetTest {
protected:
    // Makes the view, its viewport and its content, and keeps them in the fixture as well as
    // returning the view. The rows do not size the content: a caller who wants ten rows of 100 has
    // to pass a height of 1000 too. The closing Step runs a frame with viewport and content
    // assigned before a test reads any position.
    View* Build(Vec2 contentSize, int rows = 0, float rowHeight = 100) {
        scrollNode = MakeImage(canvas->GetNode(), "Scroll", {200, 200})->GetNode();
        view = scrollNode->AddComponent<View>();
        viewport = MakeStretched(scrollNode, "Viewport");
        content = MakeRect(viewport->GetNode(), "Content", contentSize);
        // With anchor and pivot both at the top-left corner, the anchored y is the distance
        // scrolled: 0 at the top, and for a content 1000 high in the 200 high view, 800 at the
        // bottom.
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        for (int i = 0; i < rows; ++i) {
            RectTransform* row = MakeRect(content->GetNode(), "Row" + std::to_string(i), {contentSize.x, rowHeight});
            row->SetAnchors({0.5f, 1}, {0.5f, 1});
            // Places row i by its centre, measured down from the content's top edge: with rows of
            // 100, row 0 lies at -50 and row 9 at -950.
            row->SetAnchoredPosition({0, -rowHeight * (static_cast<float>(i) + 0.5f)});
            rowRects.push_back(row);
        }
        view->SetViewport(viewport);
        view->SetContent(content);
        Step();
        return view;
    }

    eng::Node* scrollNode = nullptr;
    View* view = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    // Build appends here without clearing, so row i is found at index i only when Build runs once
    // in a test.
    std::vector<RectTransform*> rowRects;
};

using ZembraScroll = ScrollFixture<ZembraScrollRect>;

TEST_F(ZembraScroll, ChildrenWidenTheBoundsUnlessExcludedOrBelowAnInactiveLevel) {
    Build({200, 400});
    RectTransform* outside = MakeRect(content->GetNode(), "Outside", {50, 50});
    outside->SetAnchors({0, 1}, {0, 1});
    outside->SetAnchoredPosition({0, -600});  // below the content's bottom edge (-400)
    const float ownHeight = view->GetBounds().Size().y;
    EXPECT_FLOAT_EQ(ownHeight, 400);  // without the flag only the content's own box counts
    // With the flag set, the box of 50 centred at -600 counts too. Its lower edge is at -625, so
    // the bounds grow from 400 to 625.
    view->m_CheckAllBoundContent = true;
    EXPECT_FLOAT_EQ(view->GetBounds().Size().y, 625);

    outside->GetNode()->SetActive(false);  // a direct child counts active or not
    EXPECT_FLOAT_EQ(view->GetBounds().Size().y, 625);
    outside->GetNode()->SetActive(true);

    // Centred 400 below its parent, this box lies at -1000, and half its height of 10 takes the
    // bounds to 1005.
    RectTransform* grandchild = MakeRect(outside->GetNode(), "Deeper", {10, 10}, {0, -400});
    EXPECT_FLOAT_EQ(view->GetBounds().Size().y, 1005);
    grandchild->GetNode()->SetActive(false);  // below the first level only active ones count
    EXPECT_FLOAT_EQ(view->GetBounds().Size().y, 625);
    grandchild->GetNode()->SetActive(true);

    EXPECT_TRUE(view->SetExcludeTransform(outside));  // the whole subtree leaves the bounds
    EXPECT_FLOAT_EQ(view->GetBounds().Size().y, 400);
}

TEST_F(ZembraScroll, ExclusionsReuseListedAndDeadSlotsAndOtherwiseGrow) {
    Build({200, 400});
    RectTransform* a = MakeRect(content->GetNode(), "a", {10, 10});
    RectTransform* b = MakeRect(content->GetNode(), "b", {10, 10});
    RectTransform* c = MakeRect(content->GetNode(), "c", {10, 10});
    EXPECT_TRUE(view->SetExcludeTransform(a));
    // Excluding a transform that is already listed must not add a second entry.
    EXPECT_TRUE(view->SetExcludeTransform(a));
    EXPECT_EQ(view->m_BoundExclude.size(), 1u);
    // Flushes the layout work queued while the nodes were built, so that the pending count checked
    // below can only come from the list growing.
    eng::LayoutRebuilder::RebuildPending();
    EXPECT_FALSE(view->SetExcludeTransform(b));  // grew: the layout is marked
    EXPECT_EQ(view->m_BoundExclude.size(), 2u);
    EXPECT_GT(eng::LayoutRebuilder::PendingCount(), 0u);
    // Destroyed at once and not at the end of the frame, so the handle in slot 0 is already dead
    // when the next exclusion looks for a place.
    eng::DestroyImmediate(a->GetNode());
    EXPECT_TRUE(view->SetExcludeTransform(c));  // took the dead slot
    EXPECT_EQ(view->m_BoundExclude.size(), 2u);
    EXPECT_EQ(view->m_BoundExclude[0].Get(), c);
}

TEST_F(ZembraScroll, CentringOnTheFirstAndLastRows) {
    Build({200, 1000}, 10);
    // The content can travel 1000 - 200 = 800. Row 0 is centred 50 below the top and the view's
    // middle is at 100, so centring needs a scroll of -50, and 1 + 50 / 800 = 1.0625. Row 9 needs
    // 850, giving 1 - 850 / 800 = -0.0625, and row 4 needs 350, giving 0.5625.
    EXPECT_FLOAT_EQ(view->GetNormalizePosition(rowRects[0], 1), 1.0625f);  // past the top end
    EXPECT_FLOAT_EQ(view->GetNormalizePosition(rowRects[9], 1), -0.0625f);
    EXPECT_FLOAT_EQ(view->GetNormalizePosition(rowRects[4], 1), 0.5625f);
    // Clamping turns -0.0625 into 0, the bottom end, where the content sits at 800. The unclamped
    // call at the end of the test keeps 1.0625 and so leaves the content 50 beyond its top end.
    view->CenterOnRectTransform(rowRects[9], true);
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 800);
    view->CenterOnRectTransform(rowRects[0], 1, true);
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
    view->CenterOnRectTransform(rowRects[0], 1, false);  // moved past its end
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, -50);
}

TEST_F(ZembraScroll, CentringWhenTheContentFitsTheViewMovesOnlyWhenClamped) {
    Build({200, 200}, 2);
    // Content and view are both 200 high, so the travel that the offset is divided by is 0 and the
    // result is infinite. Row 0 lies above the middle and gives plus infinity, row 1 below it
    // gives minus infinity.
    EXPECT_TRUE(std::isinf(view->GetNormalizePosition(rowRects[0], 1)));
    // An infinite target that is not clamped must leave the content where it is and not carry
    // infinity into its position.
    view->CenterOnRectTransform(rowRects[0], 1, false);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
    view->CenterOnRectTransform(rowRects[1], 1, true);  // -inf clamps to 0
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);
}

TEST_F(ZembraScroll, ArrowsShowTheSidesThatHideContent) {
    Build({1000, 1000});
    eng::Node* arrows[4];
    for (int i = 0; i < 4; ++i) arrows[i] = canvas->GetNode()->CreateChild("arrow" + std::to_string(i));
    auto* notice = scrollNode->AddComponent<ZembraScrollRectDirectionNotice>();
    notice->upNotice = arrows[0];
    notice->downNotice = arrows[1];
    notice->leftNotice = arrows[2];
    notice->rightNotice = arrows[3];
    // The content is five times the view's size on both axes, so the middle position hides some of
    // it on all four sides.
    view->SetNormalizedPosition(Vec2{0.5f, 0.5f});
    Step();
    for (eng::Node* a : arrows) EXPECT_TRUE(a->ActiveSelf());
    view->SetNormalizedPosition(Vec2{0, 1});  // top left
    Step();
    EXPECT_FALSE(arrows[0]->ActiveSelf());
    EXPECT_TRUE(arrows[1]->ActiveSelf());
    EXPECT_FALSE(arrows[2]->ActiveSelf());
    EXPECT_TRUE(arrows[3]->ActiveSelf());

    content->SetSizeDelta({100, 100});  // smaller than the view: every arrow hidden
    Step();
    for (eng::Node* a : arrows) EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(ZembraScroll, TweenerEasesOutOverDistanceOverSpeed) {
    Build({10200, 200});
    auto* tweener = scrollNode->AddComponent<Zembra::UI::ZembraScrollRectTweener>();
    view->SetHorizontalNormalizedPosition(0);
    // The duration is taken from the full content width, 10200 / 5000 = 2.04 s, and not from the
    // 10000 units that the view can travel.
    EXPECT_FLOAT_EQ(tweener->GetScrollDuration({1, view->VerticalNormalizedPosition()}), 10200.0f / 5000);
    tweener->Scroll({1, 0}, 2);
    Steps(50, 0.02);  // one second: sin(pi/4) of the way, past half: a fast start
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), std::sin(3.14159265f / 4), 0.02);
    // With these 60 frames 2.2 s have passed, more than the 2 s asked for, so the end value has to
    // be exact.
    Steps(60, 0.02);
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 1);
}

TEST_F(ZembraScroll, AShortScrollLandsOnItsTargetAtOnce) {
    Build({400, 200});
    auto* tweener = scrollNode->AddComponent<Zembra::UI::ZembraScrollRectTweener>();
    tweener->disableDragWhileTweening = true;
    view->SetHorizontalNormalizedPosition(0);
    tweener->ScrollHorizontal(1);  // 400 units: 0.08 s
    // Dragging is blocked by clearing the view's own axis flag. The flag must be set again when
    // the motion ends, or the view would stay locked for the user.
    EXPECT_FALSE(view->horizontal);
    Steps(10, 0.02);
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 1);
    EXPECT_TRUE(view->horizontal);
    // A scroll as short as 0.01 s has to reach its target and give the axis flag back within a
    // single step.
    tweener->ScrollHorizontal(0.5f, 0.01f);
    Step();
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 0.5f);
    EXPECT_TRUE(view->horizontal);
}

TEST_F(ZembraScroll, ADragStopsTheMotionUnlessDraggingIsOffWhileTweening) {
    Build({10000, 200});
    auto* tweener = scrollNode->AddComponent<Zembra::UI::ZembraScrollRectTweener>();
    view->SetHorizontalNormalizedPosition(0);
    tweener->ScrollHorizontal(1, 2);
    // Only 0.1 s of the 2 s motion has run, so it is still under way when the drag arrives.
    Steps(5, 0.02);
    eng::PointerEventData e = Pointer(widgettest::kCentre);
    tweener->OnDrag(e);
    // Read right after the drag and compared five frames later: an equal value means that the
    // motion was dropped by the drag.
    const float stopped = view->HorizontalNormalizedPosition();
    Steps(5, 0.02);
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), stopped);
}

using StandardScroll = ScrollFixture<eng::ScrollRect>;

TEST_F(StandardScroll, OcclusionHidesRowsOutsideTheBandAndResetsAtTheEndOfTheFrame) {
    Build({200, 2000}, 20);
    view->horizontal = false;
    auto* layout = content->GetNode()->AddComponent<eng::VerticalLayoutGroup>();
    auto* occlusion = scrollNode->AddComponent<Zembra::UI::ZembraUIScrollRectOcclusion>();
    ASSERT_TRUE(occlusion->IsInitialized());
    // Half of the 1800 units of travel is 900, so the view covers 900 to 1100 from the top, which
    // is rows 9 and 10. One row of margin on each side keeps 8 and 11 active as well.
    view->SetVerticalNormalizedPosition(0.5f);  // rows 9 and 10 in view
    Step();
    EXPECT_TRUE(occlusion->HasDisabledGridComponents());
    // The layout group has to be off while rows are hidden, since a layout that skips inactive
    // rows would close the gaps and move the visible ones.
    EXPECT_FALSE(layout->Enabled());
    // Measured from the view's middle: its bottom edge is at -100, and one row of 100 further down
    // is -200.
    EXPECT_FLOAT_EQ(occlusion->DisableMarginYMin(), -200);  // bottom - one row
    std::vector<int> shown;
    for (int i = 0; i < 20; ++i)
        if (rowRects[static_cast<size_t>(i)]->GetNode()->ActiveSelf()) shown.push_back(i);
    EXPECT_EQ(shown, (std::vector<int>{8, 9, 10, 11}));

    // Marking it dirty brings back all the rows together with the layout group, so that a new
    // layout can take each row into account.
    occlusion->SetDirty();
    Step();
    EXPECT_TRUE(layout->Enabled());
    for (RectTransform* row : rowRects) EXPECT_TRUE(row->GetNode()->ActiveSelf());
}

TEST_F(StandardScroll, OcclusionErrors) {
    Build({200, 2000});
    eng::LogCapture log;
    // Adding the component already initializes it, so the explicit Init call after it is a second
    // one and is refused with the first error.
    auto* occlusion = scrollNode->AddComponent<Zembra::UI::ZembraUIScrollRectOcclusion>();
    occlusion->Init();
    auto* zembraNode = MakeRect(canvas->GetNode(), "Kit", {10, 10})->GetNode();
    zembraNode->AddComponent<ZembraScrollRect>();
    zembraNode->AddComponent<Zembra::UI::ZembraUIScrollRectOcclusion>();  // not a standard view
    const std::vector<std::string> errors = log.Texts(eng::LogLevel::Error);
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "Control already initialized\nYou have to enable the InitByUser setting on the control in order to use "
              "Init() when running");
    EXPECT_EQ(errors[1], "UI_ScrollRectOcclusion => No ScrollRect component found");
}

}  // namespace
