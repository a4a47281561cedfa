// Layout: horizontal, vertical and grid groups, layout elements, fitters, when passes run, and a
// group of one's own built on the layout-group base.

#include <gtest/gtest.h>

#include <functional>

#include "testsupport/ui_fixture.hpp"

namespace {

using eng::Node;
using eng::RectTransform;
using eng::TextAnchor;
using eng::Vec2;

// The child's left and top edges measured from the group's left and top edges.
Vec2 TopLeft(const RectTransform* child, const RectTransform* group) {
    // Rectangles are given relative to their own pivot with y growing upwards, so the child's
    // local position has to be added before its edges compare with the group's. This holds for a
    // direct child without rotation or scale.
    const eng::Rect g = group->GetRect();
    const eng::Rect c = child->GetRect();
    const eng::Vec3 p = child->GetNode()->LocalPosition();
    // The y result is flipped to grow downwards. With centred pivots, a 100 x 50 child at local
    // (-90, 195) in a 300 x 500 group gives x = -50 - 90 + 150 = 10 and y = 250 - (25 + 195) = 30.
    return {c.XMin() + p.x - g.XMin(), g.YMax() - (c.YMax() + p.y)};
}

// Every test gets a fresh canvas. Child() and Rebuild() work on whichever group MakeGroup() built
// last, so MakeGroup() has to be called before either of them.
class LayoutTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas_ = MakeCanvas();
    }
    template <class G>
    G* MakeGroup(Vec2 size) {
        // This overwrites group_, so a test that builds several groups in turn has to keep its own
        // handle to an earlier one.
        group_ = MakeRect(canvas_->GetNode(), "Group", size);
        return group_->GetNode()->AddComponent<G>();
    }
    RectTransform* Child(const std::string& name, Vec2 size) { return MakeRect(group_->GetNode(), name, size); }
    // Each call adds another component, even when the node already has a layout element. A test
    // that wants to change an element it made has to keep the returned pointer.
    eng::LayoutElement* Element(RectTransform* rt) { return rt->GetNode()->AddComponent<eng::LayoutElement>(); }
    // Runs the pass at once on group_, without waiting for the layout step that Step() goes
    // through.
    void Rebuild() { eng::LayoutRebuilder::ForceRebuildLayoutImmediate(group_); }

    eng::Canvas* canvas_ = nullptr;
    RectTransform* group_ = nullptr;
};

struct VerticalCase {
    TextAnchor alignment;
    bool reverse;
    // Indexed by the order in which the children were created, not by the order in which they
    // appear on screen, which matters for the reversed case.
    Vec2 expected[3];
};

TEST_F(LayoutTest, VerticalGroupHonoursPaddingSpacingAlignmentAndReverseOrder) {
    auto* g = MakeGroup<eng::VerticalLayoutGroup>({300, 500});
    // The order is left, right, top, bottom: the expected edges start at x 10 and y 30, and the
    // lower right block ends 20 short of the right edge and 40 short of the bottom.
    g->SetPadding({10, 20, 30, 40});
    g->SetSpacing(5);
    // With control off the children keep their own sizes, and with expansion off they stay packed
    // together. That leaves free space in the group for the alignment to distribute.
    g->SetChildControlWidth(false);
    g->SetChildControlHeight(false);
    g->SetChildForceExpandWidth(false);
    g->SetChildForceExpandHeight(false);
    RectTransform* kids[3] = {Child("a", {100, 50}), Child("b", {80, 60}), Child("c", {120, 40})};
    // The column is 50 + 60 + 40 + 2 * 5 = 160 high in a padded height of 430, which leaves 270.
    // Middle alignment starts at 30 + 135 = 165 and lower alignment at 30 + 270 = 300. Reversed, c
    // comes first at 30, b follows at 30 + 40 + 5 = 75 and a at 75 + 60 + 5 = 140.
    const VerticalCase cases[] = {
        {TextAnchor::UpperLeft, false, {{10, 30}, {10, 85}, {10, 150}}},
        {TextAnchor::MiddleCenter, false, {{95, 165}, {105, 220}, {85, 285}}},
        {TextAnchor::LowerRight, false, {{180, 300}, {200, 355}, {160, 420}}},
        {TextAnchor::UpperLeft, true, {{10, 140}, {10, 75}, {10, 30}}},
    };
    // The same group and children serve all cases, so each case sets both the alignment and the
    // direction and inherits neither from the one before.
    for (const VerticalCase& c : cases) {
        g->SetChildAlignment(c.alignment);
        g->SetReverseArrangement(c.reverse);
        Rebuild();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(TopLeft(kids[i], group_), c.expected[i]) << "alignment " << int(c.alignment) << " child " << i;
    }
    // Along the column the children and gaps add up, 230 in all, whatever the alignment and
    // however tall the group really is.
    EXPECT_FLOAT_EQ(g->PreferredHeight(), 30 + 40 + 50 + 60 + 40 + 2 * 5);
    // Across the column the widest child counts, not the sum, and spacing plays no part: 150.
    EXPECT_FLOAT_EQ(g->PreferredWidth(), 10 + 20 + 120);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpaceByPreferredAndFlexibleSizes) {
    auto* g = MakeGroup<eng::HorizontalLayoutGroup>({400, 100});
    g->SetSpacing(10);
    // The 1 x 1 sizes are placeholders. The group controls its children here, so the pass replaces
    // them with the computed sizes.
    RectTransform* a = Child("a", {1, 1});
    RectTransform* b = Child("b", {1, 1});
    Element(a)->SetPreferredWidth(50);
    auto* eb = Element(b);
    eb->SetPreferredWidth(100);
    eb->SetFlexibleWidth(2);
    Rebuild();  // preferred 160, 240 left over: 80 per flexible unit (a counts as 1 by force expand)
    // a gets 50 + 1 * 80 = 130 and b gets 100 + 2 * 80 = 260. With the gap of 10 that fills the
    // 400 exactly.
    EXPECT_EQ(a->Size(), (Vec2{130, 100}));
    EXPECT_EQ(b->Size(), (Vec2{260, 100}));
    EXPECT_EQ(TopLeft(b, group_), (Vec2{140, 0}));

    // Too little room: sizes go from min towards preferred by the same fraction.
    g->SetChildForceExpandWidth(false);
    eb->SetFlexibleWidth(-1);
    Element(a)->SetMinWidth(30);  // a second element on a: the larger value wins at equal priority
    eb->SetMinWidth(20);
    group_->SetSizeDelta({100, 100});
    Rebuild();  // min 60, preferred 160: 40% of the way
    // The fraction is (100 - 60) / (160 - 60) = 0.4, so a is 30 + 0.4 * 20 = 38 and b is 20 + 0.4
    // * 80 = 52. The preferred 50 of a still comes from its first element, as the second sets just
    // a minimum.
    EXPECT_NEAR(a->Size().x, 38, 1e-4f);
    EXPECT_NEAR(b->Size().x, 52, 1e-4f);
    EXPECT_NEAR(TopLeft(b, group_).x, 48, 1e-4f);
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenAreLeftAlone) {
    auto* g = MakeGroup<eng::VerticalLayoutGroup>({100, 300});
    g->SetChildControlHeight(false);
    g->SetChildForceExpandHeight(false);
    RectTransform* a = Child("a", {10, 50});
    RectTransform* skipped = Child("skipped", {10, 50});
    RectTransform* hidden = Child("hidden", {10, 50});
    RectTransform* c = Child("c", {10, 50});
    Element(skipped)->SetIgnoreLayout(true);
    // A position the group would not choose by itself, so the last check can tell whether the pass
    // wrote to this child.
    skipped->SetAnchoredPosition({7, 7});
    hidden->GetNode()->SetActive(false);
    Rebuild();
    // The list holds the children that take part, in hierarchy order; both the ignored and the
    // inactive one are missing from it.
    EXPECT_EQ(g->RectChildren(), (std::vector<RectTransform*>{a, c}));
    // c follows directly below a. Had the two skipped children kept their slots, c would start at
    // 150.
    EXPECT_FLOAT_EQ(TopLeft(c, group_).y, 50);
    EXPECT_EQ(skipped->AnchoredPosition(), (Vec2{7, 7}));
}

TEST_F(LayoutTest, GridConstraintsCornersAndAlignment) {
    auto* g = MakeGroup<eng::GridLayoutGroup>({400, 400});
    g->SetCellSize({100, 100});
    g->SetSpacing({10, 10});
    g->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(3);
    std::vector<RectTransform*> kids;
    // The 5 x 5 sizes are there to be overwritten, since a grid gives its children the cell size.
    for (int i = 0; i < 7; ++i) kids.push_back(Child("cell" + std::to_string(i), {5, 5}));
    Rebuild();
    EXPECT_EQ(kids[6]->Size(), (Vec2{100, 100}));
    // Cells advance by 100 + 10. Child 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, hence (110,
    // 110).
    EXPECT_EQ(TopLeft(kids[4], group_), (Vec2{110, 110}));
    EXPECT_EQ(TopLeft(kids[6], group_), (Vec2{0, 220}));  // the last row holds one child in column 0
    // Seven children in three columns need three rows, so both directions come to 3 * 100 + 2 * 10
    // = 320.
    EXPECT_FLOAT_EQ(g->PreferredWidth(), 320);
    EXPECT_FLOAT_EQ(g->PreferredHeight(), 320);

    g->SetStartCorner(eng::GridLayoutGroup::Corner::UpperRight);
    Rebuild();
    // The columns are mirrored within the 320 wide block, not within the 400 wide group: child 6
    // moves from the first column to the third, at 220 and not at 300.
    EXPECT_EQ(TopLeft(kids[6], group_), (Vec2{220, 220}));
    g->SetStartCorner(eng::GridLayoutGroup::Corner::LowerLeft);
    g->SetStartAxis(eng::GridLayoutGroup::Axis::Vertical);  // fill columns of 3 rows: 3 columns used
    // The count of 3 set earlier is kept and now limits the rows instead of the columns.
    g->SetConstraint(eng::GridLayoutGroup::Constraint::FixedRowCount);
    Rebuild();
    // Filling starts at the bottom, so child 0 is in the lowest of three rows, at y 220. Child 6
    // opens the third column, again at the bottom.
    EXPECT_EQ(TopLeft(kids[0], group_), (Vec2{0, 220}));
    EXPECT_EQ(TopLeft(kids[6], group_), (Vec2{220, 220}));

    // Fewer children than columns: the block is as wide as the children, placed by the alignment.
    for (int i = 2; i < 7; ++i) eng::DestroyImmediate(kids[i]->GetNode());
    // Corner, axis and constraint are all put back, since the part above changed each of them.
    // From here on kids[2] to kids[6] point to destroyed objects and must not be used.
    g->SetStartCorner(eng::GridLayoutGroup::Corner::UpperLeft);
    g->SetStartAxis(eng::GridLayoutGroup::Axis::Horizontal);
    g->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetChildAlignment(TextAnchor::MiddleCenter);
    Rebuild();
    // Two cells make a block of 2 * 100 + 10 = 210, so it starts at (400 - 210) / 2 = 95 and (400
    // - 100) / 2 = 150. Counting three columns would have put it at x 40.
    EXPECT_EQ(TopLeft(kids[0], group_), (Vec2{95, 150}));
    EXPECT_EQ(TopLeft(kids[1], group_), (Vec2{205, 150}));

    // A grid has to have at least one column, so the setter raises zero to 1 rather than storing
    // it.
    g->SetConstraintCount(0);
    EXPECT_EQ(g->ConstraintCount(), 1);
}

TEST_F(LayoutTest, FlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
    // Three columns take 3 * 100 + 2 * 10 = 320 of the 330; a fourth would need 430. Child 3
    // therefore opens the second row.
    auto* g = MakeGroup<eng::GridLayoutGroup>({330, 400});
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 0});
    for (int i = 0; i < 5; ++i) Child("cell" + std::to_string(i), {5, 5});
    Rebuild();
    EXPECT_EQ(TopLeft(RectTransform::Of(group_->GetNode()->GetChild(3)), group_), (Vec2{0, 50}));
    EXPECT_FLOAT_EQ(g->PreferredHeight(), 100);  // 3 columns, 2 rows
}

TEST_F(LayoutTest, FlexibleGridWithNoCellWidthReportsTheOneRowItLaysOut) {
    // Cells sized from data that has not arrived yet: every cell fits on one row.
    auto* g = MakeGroup<eng::GridLayoutGroup>({330, 400});
    // With no width and no spacing set, a column advances by nothing, so the number of columns
    // cannot come from dividing the group's width by that advance. The reported height has to
    // agree with the single row that is placed.
    g->SetCellSize({0, 50});
    for (int i = 0; i < 4; ++i) Child("cell" + std::to_string(i), {5, 5});
    Rebuild();
    EXPECT_FLOAT_EQ(TopLeft(RectTransform::Of(group_->GetNode()->GetChild(3)), group_).y, 0);
    EXPECT_FLOAT_EQ(g->PreferredHeight(), 50);
}

TEST_F(LayoutTest, ContentSizeFitterTakesThePreferredSize) {
    auto* g = MakeGroup<eng::VerticalLayoutGroup>({300, 10});
    g->SetPadding({0, 0, 30, 40});
    g->SetSpacing(5);
    g->SetChildForceExpandHeight(false);
    // Just the preferred height is set. The rows have no minimum, which the second half of the
    // test depends on.
    for (float h : {50.0f, 60.0f, 40.0f}) Element(Child("row", {10, 10}))->SetPreferredHeight(h);
    auto* fitter = group_->GetNode()->AddComponent<eng::ContentSizeFitter>();
    fitter->SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    Step();  // marked when added; rebuilt at the frame's layout step
    // Padding 30 + 40, rows 50 + 60 + 40 and two gaps of 5 make 230. The width stays at 300
    // because no horizontal fit was chosen.
    EXPECT_FLOAT_EQ(group_->Size().y, 230);
    EXPECT_FLOAT_EQ(group_->Size().x, 300);
    // Changing the mode is enough to have the group rebuilt at the next step; nothing else is
    // marked here.
    fitter->SetVerticalFit(eng::ContentSizeFitter::FitMode::MinSize);
    Step();
    // Rows without a minimum count as zero, so the padding and the two gaps are all that is left:
    // 80.
    EXPECT_FLOAT_EQ(group_->Size().y, 30 + 40 + 2 * 5);
}

TEST_F(LayoutTest, TextChangesResizeAFittedLabelAtTheNextLayoutStep) {
    RectTransform* label = MakeRect(canvas_->GetNode(), "Label", {10, 10});
    auto* text = label->GetNode()->AddComponent<eng::Text>();
    text->SetFontSize(20);
    auto* fitter = label->GetNode()->AddComponent<eng::ContentSizeFitter>();
    fitter->SetHorizontalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    text->SetText("Hello");
    Step();
    // Five code points of 0.55 * 20 = 11 make 55, and one line is 1.15 * 20 = 23 high. The longer
    // text has eleven code points, hence 121.
    EXPECT_EQ(label->Size(), (Vec2{55, 23}));
    text->SetText("Hello world");
    // The change queues the label but does not touch its rectangle yet, so code that reads the
    // size right after setting a text still sees the old one.
    EXPECT_EQ(eng::LayoutRebuilder::PendingCount(), 1u);
    EXPECT_EQ(label->Size(), (Vec2{55, 23}));  // not before the layout step
    eng::Canvas::ForceUpdateCanvases();     // or on demand
    EXPECT_EQ(label->Size(), (Vec2{121, 23}));
    EXPECT_EQ(eng::LayoutRebuilder::PendingCount(), 0u);
}

TEST_F(LayoutTest, GroupsNoticeAddedReorderedAndDeactivatedChildren) {
    auto* g = MakeGroup<eng::VerticalLayoutGroup>({100, 300});
    g->SetChildControlHeight(false);
    g->SetChildForceExpandHeight(false);
    RectTransform* a = Child("a", {10, 50});
    // Works off the marks left by building the group, so that the next step is owed to the newly
    // added child alone.
    Step();
    RectTransform* b = Child("b", {10, 50});
    Step();
    EXPECT_FLOAT_EQ(TopLeft(b, group_).y, 50);
    // Neither size nor membership changes here; the new sibling order by itself has to trigger a
    // pass.
    b->GetNode()->SetAsFirstSibling();
    Step();
    EXPECT_FLOAT_EQ(TopLeft(a, group_).y, 50);
    EXPECT_FLOAT_EQ(TopLeft(b, group_).y, 0);
    b->GetNode()->SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(TopLeft(a, group_).y, 0);
}

TEST_F(LayoutTest, NestedGroupsRebuildFromTheirRoot) {
    auto* outer = MakeGroup<eng::VerticalLayoutGroup>({200, 400});
    outer->SetChildForceExpandHeight(false);
    RectTransform* row = Child("row", {10, 10});
    // The row plays two parts: a child for the outer group, and a group that reports its cell's
    // needs upwards as its own preferred size.
    auto* inner = row->GetNode()->AddComponent<eng::HorizontalLayoutGroup>();
    inner->SetChildForceExpandWidth(false);
    inner->SetChildForceExpandHeight(false);
    RectTransform* cell = MakeRect(row->GetNode(), "cell", {1, 1});
    auto* e = Element(cell);
    e->SetPreferredWidth(40);
    e->SetPreferredHeight(70);
    Step();
    EXPECT_FLOAT_EQ(row->Size().y, 70);  // the row's height comes from its cell
    EXPECT_FLOAT_EQ(row->Size().x, 200);
    // Rebuilding the inner group alone would not do, because the row's height is assigned by the
    // outer one.
    e->SetPreferredHeight(90);  // marks the outer group, the root of the chain
    Step();
    EXPECT_FLOAT_EQ(row->Size().y, 90);
    EXPECT_FLOAT_EQ(cell->Size().y, 90);
}

TEST_F(LayoutTest, AGroupBelowAPlainRectangleThatAnOuterGroupResizesIsLaidOutInTheSameStep) {
    // outer (vertical group) > wrapper (no group) > inner (stretched, horizontal group) > cells:
    // the wrapper breaks the chain, so inner is a root of its own that outer's pass resizes.
    auto* outer = MakeGroup<eng::VerticalLayoutGroup>({400, 300});
    (void)outer;
    RectTransform* wrapper = Child("wrapper", {10, 10});
    // The inner rectangle is stretched over the wrapper, so it changes size whenever the outer
    // group resizes the wrapper, though the outer group knows nothing of it.
    RectTransform* inner = MakeStretched(wrapper->GetNode(), "inner");
    inner->GetNode()->AddComponent<eng::HorizontalLayoutGroup>();
    RectTransform* left = MakeRect(inner->GetNode(), "left", {1, 1});
    RectTransform* right = MakeRect(inner->GetNode(), "right", {1, 1});
    Step();
    EXPECT_FLOAT_EQ(wrapper->Size().x, 400);
    // The two cells ask for nothing and share the row equally: 400 / 2 = 200, and 300 each once
    // the group is 600 wide.
    EXPECT_FLOAT_EQ(left->Size().x, 200);
    // Only the outer group is touched. The inner one becomes due while the outer pass runs and has
    // to be handled within that same step, or its cells would lag a frame behind.
    group_->SetSizeDelta({600, 300});
    Step();
    EXPECT_FLOAT_EQ(wrapper->Size().x, 600);
    EXPECT_FLOAT_EQ(left->Size().x, 300);
    EXPECT_FLOAT_EQ(TopLeft(right, inner).x, 300);
    EXPECT_EQ(eng::LayoutRebuilder::PendingCount(), 0u);
    Step();  // nothing changed, so nothing is queued again
    EXPECT_EQ(eng::LayoutRebuilder::PendingCount(), 0u);
}

TEST_F(LayoutTest, AChildThatDestroysOrMovesNodesDuringThePassLeavesTheOthersLaidOut) {
    // Each action runs in the middle of the pass, from the first child's resize, while the group
    // still has the other children to place.
    const struct {
        const char* name;
        // what the first child does when the pass resizes it; true when the group survives
        std::function<bool(Node* first, Node* last, Node* elsewhere)> act;
        // Rows are 40 high, so the middle child is at 40 while the first remains and at 0 once it
        // is gone. The value is not read for the case that destroys the group.
        float middleTop;  // the middle child's top edge in the group after the pass
    } cases[] = {
        {"destroys the last child", [](Node*, Node* last, Node*) { return eng::DestroyImmediate(last), true; }, 40},
        {"moves the last child away",
         [](Node*, Node* last, Node* elsewhere) { return last->SetParent(elsewhere, false), true; }, 40},
        {"destroys itself, so the column closes up",
         [](Node* first, Node*, Node*) { return eng::DestroyImmediate(first), true; }, 0},
        {"destroys the group",
         [](Node* first, Node*, Node*) { return eng::DestroyImmediate(first->Parent()), false; }, 0},
    };
    // Both lay out a column of 300 x 40 rows.
    const std::function<eng::LayoutGroup*()> groups[] = {
        [&] {
            // The width is controlled, so rows grow from 10 to 300, while the height of 40 stays
            // the child's own. The grid below gets the same column from its cell size.
            auto* v = MakeGroup<eng::VerticalLayoutGroup>({300, 300});
            v->SetChildForceExpandHeight(false);
            v->SetChildControlHeight(false);
            return v;
        },
        [&] {
            auto* grid = MakeGroup<eng::GridLayoutGroup>({300, 300});
            grid->SetCellSize({300, 40});
            grid->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
            grid->SetConstraintCount(1);
            return grid;
        },
    };
    // Every action runs against both kinds of group, each time with a newly built group, since an
    // action may leave the old one damaged or gone.
    for (const auto& makeGroup : groups)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LayoutGroup* g = makeGroup();
        SCOPED_TRACE(dynamic_cast<eng::GridLayoutGroup*>(g) ? "grid" : "vertical group");
        Node* elsewhere = MakeRect(canvas_->GetNode(), "Elsewhere", {50, 50})->GetNode();
        RectTransform* first = Child("first", {10, 40});
        RectTransform* middle = Child("middle", {10, 40});
        RectTransform* last = Child("last", {10, 40});
        // The nodes are fetched before the pass, because the action must not go through a
        // rectangle that may already have been destroyed.
        Node* firstNode = first->GetNode();
        Node* lastNode = last->GetNode();
        bool survives = true;
        firstNode->AddComponent<uitest::OnResize>()->action = [&] { survives = c.act(firstNode, lastNode, elsewhere); };
        // The handle turns empty when the node is destroyed. group_ is a plain pointer and would
        // dangle, so below it is used only after the handle has been checked.
        eng::Handle<Node> group(group_->GetNode());
        Rebuild();
        EXPECT_EQ(static_cast<bool>(group), survives);
        if (group) {
            EXPECT_FLOAT_EQ(middle->Size().x, 300) << "the pass goes on over the children that are left";
            EXPECT_FLOAT_EQ(TopLeft(middle, group_).y, c.middleTop);
            // A child that was moved away must have left the group's list too, and a destroyed one
            // must not be reachable through it.
            for (RectTransform* rt : g->RectChildren()) EXPECT_EQ(rt->GetNode()->Parent(), group.Get());
        }
        // Runs a frame on the altered tree, so that whatever the removals queued is worked off
        // before the clean-up.
        Step();
        if (group) eng::DestroyImmediate(group.Get());
        eng::DestroyImmediate(elsewhere);
    }
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
    RectTransform* parent = MakeRect(canvas_->GetNode(), "Parent", {1000, 400});
    RectTransform* rt = MakeRect(parent->GetNode(), "Fitted", {300, 10});
    auto* f = rt->GetNode()->AddComponent<eng::AspectRatioFitter>();
    f->SetAspectRatio(1.5f);
    f->SetAspectMode(eng::AspectRatioFitter::AspectMode::WidthControlsHeight);
    // The ratio is width over height: 300 / 1.5 = 200. The fitter acts at once, without a layout
    // step.
    EXPECT_EQ(rt->Size(), (Vec2{300, 200}));
    f->SetAspectRatio(2);
    f->SetAspectMode(eng::AspectRatioFitter::AspectMode::FitInParent);
    // The parent is 1000 x 400, wider than 2 to 1, so its height decides: 400 * 2 = 800. A size
    // delta of -200 shows that the anchors are stretched over the parent.
    EXPECT_EQ(rt->SizeDelta(), (Vec2{-200, 0}));
    EXPECT_EQ(rt->Size(), (Vec2{800, 400}));
    f->SetAspectMode(eng::AspectRatioFitter::AspectMode::EnvelopeParent);
    // Enveloping takes the smallest size that leaves nothing uncovered. The width decides here, as
    // 1000 / 2 = 500 covers the 400.
    EXPECT_EQ(rt->Size(), (Vec2{1000, 500}));
    parent->SetSizeDelta({400, 400});  // the fitter follows its rectangle's size changes
    // In a square parent the height decides instead: a width of 400 would give a height of just
    // 200, so the width becomes 800.
    EXPECT_EQ(rt->Size(), (Vec2{800, 400}));
}

// A group of one's own: children along a diagonal, one cell per child, built on the base.
class DiagonalGroup : public eng::LayoutGroup {
public:
    // Declaring the copy constructor below suppresses the implicit default constructor, so this
    // one has to be spelled out.
    DiagonalGroup() = default;
    DiagonalGroup(const DiagonalGroup&) = default;
    Vec2 cell{40, 20};
    // Counts the horizontal input step, which stands for the number of passes as long as a pass
    // runs that step once.
    int calculated = 0;

    void CalculateLayoutInputHorizontal() override {
        // The base's part runs first, ahead of the reading of RectChildren() for the count.
        LayoutGroup::CalculateLayoutInputHorizontal();
        ++calculated;
        const float n = static_cast<float>(RectChildren().size());
        // Minimum and preferred size are the same, one cell per child, and the negative value asks
        // for no flexible share. The last argument is the axis.
        SetLayoutInputForAxis(n * cell.x, n * cell.x, -1, 0);
    }
    void CalculateLayoutInputVertical() override {
        const float n = static_cast<float>(RectChildren().size());
        SetLayoutInputForAxis(n * cell.y, n * cell.y, -1, 1);
    }
    void SetLayoutHorizontal() override { Place(0); }
    void SetLayoutVertical() override { Place(1); }

private:
    // Serves both axes. A child's index moves it by one cell horizontally and by one cell
    // vertically, which is what makes the diagonal.
    void Place(int axis) {
        const float step = axis == 0 ? cell.x : cell.y;
        // The alignment is applied to the whole run of cells. Two cells are 80 wide in a group of
        // 200, so lower right starts at 120; they are 40 high in 100, so it starts at 60. The
        // second child then lies at (160, 80).
        const float start = GetStartOffset(axis, step * static_cast<float>(RectChildren().size()));
        for (size_t i = 0; i < RectChildren().size(); ++i)
            SetChildAlongAxis(RectChildren()[i], axis, start + step * static_cast<float>(i), step);
    }
};

TEST_F(LayoutTest, AGroupDerivedFromTheBaseIsDrivenLikeTheOthers) {
    auto* g = MakeGroup<DiagonalGroup>({200, 100});
    g->SetChildAlignment(TextAnchor::LowerRight);
    RectTransform* a = Child("a", {1, 1});
    RectTransform* b = Child("b", {1, 1});
    Step();
    // Adding the group, setting the alignment and adding two children all happen before the step,
    // yet lead to a single pass.
    EXPECT_EQ(g->calculated, 1);
    EXPECT_EQ(TopLeft(a, group_), (Vec2{120, 60}));
    EXPECT_EQ(TopLeft(b, group_), (Vec2{160, 80}));
    EXPECT_EQ(b->Size(), (Vec2{40, 20}));
    // The utility finds the derived group's figures like those of a built-in one: 2 * 40 = 80.
    EXPECT_FLOAT_EQ(eng::LayoutUtility::GetPreferredWidth(group_), 80);
    Step();
    EXPECT_EQ(g->calculated, 1);  // nothing changed: no pass
}

}  // namespace
