// Rect transforms: anchor and pivot arithmetic, placement of the node, parent changes and copies.

#include <gtest/gtest.h>

#include <functional>

#include "testsupport/ui_fixture.hpp"

namespace {

using eng::Edge;
using eng::Node;
using eng::Rect;
using eng::RectTransform;
using eng::Vec2;
using eng::Vec3;

// The tolerance is needed because some expected values lie around 1000, where sums of floats no
// longer come out exact. The label tells which property failed, as many cases share these calls.
void ExpectVec(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// One row gives the four inputs of a rectangle and everything that has to follow from them.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // expected, inside a 200 x 100 parent centred on its pivot at world (1000, 500)
    Vec2 localPosition;
    // Measured from the child's own pivot, so x is -pivot.x * width and y is -pivot.y * height.
    Rect rect;
    // offsetMin runs from the lower anchor point to the bottom-left corner, offsetMax from the
    // upper anchor point to the top-right corner.
    Vec2 offsetMin, offsetMax;
    // The parent is neither rotated nor scaled, so a world corner is (1000, 500) plus the local
    // position plus the corner of the rect.
    Vec2 worldBottomLeft, worldTopRight;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

// The last row traced in x: the anchors lie at -50 and 50, so the width is 100 + 10 = 110. The
// reference point is a quarter of the way between them, -25, and adding 3 gives -22. The rect
// starts at -0.25 * 110 = -27.5, offsetMin is 3 - 0.25 * 10 = 0.5 and offsetMax is 3 + 0.75 * 10 =
// 10.5. The world corner is 1000 - 22 - 27.5 = 950.5.
const AnchorCase kAnchorCases[] = {
    {"point anchors at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 40},
     {10, 20}, {-25, -20, 50, 40}, {-15, 0}, {35, 40}, {985, 500}, {1035, 540}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10},
     {0, 0}, {-90, -45, 180, 90}, {10, 5}, {-10, -5}, {910, 455}, {1090, 545}},
    {"bottom-left corner, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 20},
     {-95, -45}, {0, 0, 30, 20}, {5, 5}, {35, 25}, {905, 455}, {935, 475}},
    {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 30},
     {90, 40}, {-40, -30, 40, 30}, {-50, -40}, {-10, -10}, {1050, 510}, {1090, 540}},
    {"horizontal stretch, pivot at the top", {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, -5}, {-40, 60},
     {0, -5}, {-80, -60, 160, 60}, {20, -65}, {-20, -5}, {920, 435}, {1080, 495}},
    {"uneven anchors and pivot", {0.25f, 0}, {0.75f, 1}, {0.25f, 0.75f}, {3, -4}, {10, -20},
     {-22, 21}, {-27.5f, -60, 110, 80}, {0.5f, 11}, {10.5f, -9}, {950.5f, 461}, {1060.5f, 541}},
};

class AnchorArithmetic : public uitest::UITest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorArithmetic, PlacesTheNodeAndReportsRectOffsetsAndCorners) {
    const AnchorCase& c = GetParam();
    Node* parentNode = Node::Create("Parent");
    // Far from the origin, so that a mix-up of local and world coordinates cannot go unnoticed.
    parentNode->SetPosition({1000, 500, 0});
    auto* parent = parentNode->AddComponent<RectTransform>();
    parent->SetSizeDelta({200, 100});
    auto* rt = parentNode->CreateChild("Child")->AddComponent<RectTransform>();
    rt->SetPivot(c.pivot);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);

    // Read straight after the setters: the node is placed without any layout step.
    const Vec3 lp = rt->GetNode()->LocalPosition();
    ExpectVec({lp.x, lp.y}, c.localPosition, "local position");
    ExpectRect(rt->GetRect(), c.rect);
    ExpectVec(rt->OffsetMin(), c.offsetMin, "offsetMin");
    ExpectVec(rt->OffsetMax(), c.offsetMax, "offsetMax");
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    ExpectVec({corners[0].x, corners[0].y}, c.worldBottomLeft, "bottom-left corner");
    ExpectVec({corners[2].x, corners[2].y}, c.worldTopRight, "top-right corner");
    // Corners run clockwise from the bottom left. Without rotation the other two are made up of
    // the same four coordinates.
    ExpectVec({corners[1].x, corners[1].y}, {c.worldBottomLeft.x, c.worldTopRight.y}, "top-left corner");
    ExpectVec({corners[3].x, corners[3].y}, {c.worldTopRight.x, c.worldBottomLeft.y}, "bottom-right corner");

    // Setting the offsets it reports changes nothing.
    rt->SetOffsetMin(c.offsetMin);
    // Each offset setter recomputes both the anchored position and the size delta, so after the
    // two calls the original pair has to come back.
    rt->SetOffsetMax(c.offsetMax);
    ExpectVec(rt->AnchoredPosition(), c.anchoredPosition, "anchored position after offsets");
    ExpectVec(rt->SizeDelta(), c.sizeDelta, "size delta after offsets");
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorArithmetic, ::testing::ValuesIn(kAnchorCases),
                         [](const ::testing::TestParamInfo<AnchorCase>& tp) {
                             std::string n = tp.param.name;
                             // GoogleTest accepts letters, digits and underscores in a parameter's
                             // name, and the names must still differ after the replacement. The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

class RectTransformTest : public uitest::UITest {
protected:
    RectTransform* parent_ = nullptr;
    void SetUp() override {
        UITest::SetUp();
        // This parent stays at the origin, so a direct child's world position equals its local
        // one. No canvas is involved.
        parent_ = Node::Create("Parent")->AddComponent<RectTransform>();
        parent_->SetSizeDelta({200, 100});
    }
};

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform* rt = MakeStretched(parent_->GetNode(), "Panel");
    rt->SetOffsetMin({0, 150});  // the bottom edge moves up by 150, as a bottom banner inset does
    // The inset exceeds the parent's height of 100. The bottom edge lands at 100 and the top stays
    // at 50, so the height is -50 and is not clamped. The centre is at 75, and the rect's y is
    // -0.5 * -50 = 25.
    ExpectRect(rt->GetRect(), {-100, 25, 200, -50});
    EXPECT_FLOAT_EQ(rt->GetNode()->LocalPosition().y, 75);
    ExpectVec(rt->OffsetMax(), {0, 0}, "top edge kept");
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // The edges are now at -90 and 70 across and at -30 and 10 upwards: 160 x 40, centred on (-10,
    // -10), which is also the anchored position.
    ExpectRect(rt->GetRect(), {-80, -20, 160, 40});
    ExpectVec(rt->SizeDelta(), {-40, -60}, "size delta");
    ExpectVec(rt->AnchoredPosition(), {-10, -10}, "anchored position");
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsTheAnchors) {
    RectTransform* point = MakeRect(parent_->GetNode(), "Point", {10, 10});
    // Point anchors span nothing, so the size delta is the size itself: 192 + 46 = 238.
    point->SetSizeWithCurrentAnchors(eng::Axis::Horizontal, 64 * 3 + 46);
    ExpectVec(point->Size(), {238, 10}, "point anchors");
    RectTransform* stretch = MakeStretched(parent_->GetNode(), "Stretch");
    stretch->SetSizeWithCurrentAnchors(eng::Axis::Vertical, 30);
    ExpectVec(stretch->Size(), {200, 30}, "stretched width kept");
    // The anchors already span the parent's height of 100, so a height of 30 needs a delta of 30 -
    // 100 = -70. The horizontal delta stays untouched.
    ExpectVec(stretch->SizeDelta(), {0, -70}, "size delta");
    ExpectVec(stretch->AnchorMin(), {0, 0}, "anchors kept");
}

struct InsetCase {
    Edge edge;
    float inset, size;
    Vec2 pivot;
    Rect expectedInParent;  // the child's rectangle in the parent's space
};

TEST_F(RectTransformTest, InsetAndSizeFromEachParentEdge) {
    // For the right edge, x is 100 - 10 - 30 = 60. For the top edge, y is 50 - 5 - 20 = 25. The
    // other axis keeps its size of 10 around the centre, shifted by the pivot: pivot x 0 covers 0
    // to 10, pivot x 1 covers -10 to 0.
    const InsetCase cases[] = {
        {Edge::Left, 10, 30, {0.5f, 0.5f}, {-90, -5, 30, 10}},
        {Edge::Right, 10, 30, {0.5f, 0.5f}, {60, -5, 30, 10}},
        {Edge::Top, 5, 20, {0, 1}, {0, 25, 10, 20}},
        {Edge::Bottom, 5, 20, {1, 0}, {-10, -45, 10, 20}},
    };
    for (const InsetCase& c : cases) {
        RectTransform* rt = MakeRect(parent_->GetNode(), "Cell", {10, 10});
        // Set before the inset, as the position that puts the edge in the right place depends on
        // the pivot.
        rt->SetPivot(c.pivot);
        rt->SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
        Rect r = rt->GetRect();
        const Vec3 lp = rt->GetNode()->LocalPosition();
        // Adding the local position turns the pivot-relative rect into parent space, so the
        // expected values hold whatever the pivot is.
        ExpectRect({r.x + lp.x, r.y + lp.y, r.width, r.height}, c.expectedInParent);
    }
}

TEST_F(RectTransformTest, ParentResizeReplacesChildrenAndGrandchildren) {
    RectTransform* stretch = MakeStretched(parent_->GetNode(), "Stretch");
    RectTransform* corner = MakeRect(stretch->GetNode(), "Corner", {10, 10});
    // Anchored to the top-right corner of the stretched rectangle, so this grandchild is never
    // resized but has to be moved when its own parent grows.
    corner->SetAnchors({1, 1}, {1, 1});
    parent_->SetSizeDelta({400, 300});
    ExpectVec(stretch->Size(), {400, 300}, "stretched child");
    const Vec3 p = corner->GetNode()->Position();
    // Half of 400 x 300. The resize has to travel through the stretched child before it reaches
    // this node.
    ExpectVec({p.x, p.y}, {200, 150}, "grandchild follows the corner");
}

TEST_F(RectTransformTest, AnOutsideMoveOfTheNodeBecomesTheAnchoredPosition) {
    RectTransform* rt = MakeRect(parent_->GetNode(), "Moved", {10, 10});
    rt->SetAnchors({0, 0}, {0, 0});
    rt->GetNode()->SetLocalPosition({-50, -20, 7});  // a tween writes the local position
    // The anchor is the parent's bottom-left corner at (-100, -50), so local (-50, -20) lies (50,
    // 30) away from it.
    ExpectVec(rt->AnchoredPosition(), {50, 30}, "anchored position follows");
    parent_->SetSizeDelta({300, 100});  // the anchor point moves; the offset from it is kept
    const Vec3 lp = rt->GetNode()->LocalPosition();
    // The corner moves to -150, and -150 + 50 = -100. Had the local position been kept instead, x
    // would still be -50. Depth takes no part in the placement.
    EXPECT_FLOAT_EQ(lp.x, -100);
    EXPECT_FLOAT_EQ(lp.z, 7);
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPositionWhenAsked) {
    Node* otherNode = Node::Create("Other");
    otherNode->SetPosition({300, 0, 0});
    otherNode->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
    RectTransform* rt = MakeRect(parent_->GetNode(), "Item", {10, 10}, {20, 0});
    // The world x of 20 is kept, so under a parent at 300 the offset becomes 20 - 300 = -280.
    rt->GetNode()->SetParent(otherNode, true);
    EXPECT_FLOAT_EQ(rt->GetNode()->Position().x, 20);
    ExpectVec(rt->AnchoredPosition(), {-280, 0}, "world kept");
    // Without keeping the world position the offset of -280 is carried over as it is, so the item
    // jumps in the world.
    rt->GetNode()->SetParent(parent_->GetNode(), false);
    ExpectVec(rt->AnchoredPosition(), {-280, 0}, "local kept");
    EXPECT_FLOAT_EQ(rt->GetNode()->Position().x, -280);
}

TEST_F(RectTransformTest, CopiesArePlacedInTheirNewParent) {
    // A detached template has no parent rectangle to measure against, so its anchors gain a
    // meaning only when a copy is put under one.
    auto tmpl = Node::CreateDetached("Template");
    auto* trt = tmpl->AddComponent<RectTransform>();
    trt->SetAnchors({1, 0}, {1, 0});
    trt->SetSizeDelta({20, 20});
    trt->SetAnchoredPosition({-10, 10});
    for (bool active : {true, false}) {
        tmpl->SetActive(active);
        Node* copy = eng::Instantiate(*tmpl, parent_->GetNode());
        const Vec3 p = copy->Position();  // no UI call in between
        // For an inactive copy the position is not checked until its RectTransform has been read,
        // further down. An active one has to be in place already.
        if (active) {
            // The anchor is the parent's bottom-right corner (100, -50), and the offset (-10, 10)
            // leads to (90, -40).
            EXPECT_FLOAT_EQ(p.x, 90);
            EXPECT_FLOAT_EQ(p.y, -40);
        }
        RectTransform* crt = RectTransform::Of(copy);
        ExpectVec(crt->AnchoredPosition(), {-10, 10}, "anchored position kept");
        EXPECT_FLOAT_EQ(copy->Position().x, 90) << "active " << active;
        EXPECT_FLOAT_EQ(copy->Position().y, -40) << "active " << active;
    }
    Node* placed = eng::Instantiate(*tmpl, {5, 6, 0}, eng::Quat::Identity(), parent_->GetNode());
    // Measured from the corner (100, -50), the point (5, 6) gives 5 - 100 = -95 and 6 + 50 = 56.
    // The template's own offset is dropped.
    ExpectVec(RectTransform::Of(placed)->AnchoredPosition(), {-95, 56}, "an explicit position wins");
}

// Counts the two notifications a UI behaviour receives, so a test can tell both a missing report
// and a repeated one.
class DimensionsRecorder : public eng::UIBehaviour {
public:
    int changes = 0;
    int parentChanges = 0;

protected:
    void OnRectTransformDimensionsChange() override { ++changes; }
    void OnTransformParentChanged() override { ++parentChanges; }
};

TEST_F(RectTransformTest, DimensionChangesAreReportedOncePerChange) {
    RectTransform* rt = MakeStretched(parent_->GetNode(), "Stretch");
    // Added after the rectangle was set up, so the counters start from zero with no setup changes
    // in them.
    auto* rec = rt->GetNode()->AddComponent<DimensionsRecorder>();
    rt->SetAnchoredPosition({5, 5});  // a move, not a change of the rectangle
    EXPECT_EQ(rec->changes, 0);
    parent_->SetSizeDelta({300, 100});
    EXPECT_EQ(rec->changes, 1);
    // The size stays the same, but the rect is expressed relative to the pivot, so this counts as
    // a change.
    rt->SetPivot({0, 0});
    EXPECT_EQ(rec->changes, 2);
    rec->SetEnabled(false);
    parent_->SetSizeDelta({100, 100});
    // A disabled behaviour is not told of size changes. The parent change below does reach it,
    // although it is still disabled.
    EXPECT_EQ(rec->changes, 2);
    rt->GetNode()->SetParent(nullptr);
    EXPECT_EQ(rec->parentChanges, 1);
}

TEST_F(RectTransformTest, AChildThatDestroysOrMovesNodesWhenResizedLeavesTheOthersPlaced) {
    const struct {
        const char* name;
        // Called from inside the parent's walk over its children, with the first child as the one
        // that interferes.
        std::function<void(Node* child, Node* parent, Node* elsewhere)> act;
    } cases[] = {
        {"destroys itself", [](Node* child, Node*, Node*) { eng::DestroyImmediate(child); }},
        {"moves itself away", [](Node* child, Node*, Node* elsewhere) { child->SetParent(elsewhere, false); }},
        {"destroys its parent", [](Node*, Node* parent, Node*) { eng::DestroyImmediate(parent); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::Create("Panel");
        parent->AddComponent<RectTransform>()->SetSizeDelta({200, 100});
        Node* elsewhere = Node::Create("Elsewhere");
        elsewhere->AddComponent<RectTransform>();
        // All three are stretched, so resizing the parent resizes each of them, and the second and
        // third are still due when the first one acts.
        RectTransform* first = MakeStretched(parent, "first");
        RectTransform* second = MakeStretched(parent, "second");
        RectTransform* third = MakeStretched(parent, "third");
        Node* firstNode = first->GetNode();
        first->GetNode()->AddComponent<uitest::OnResize>()->action = [&c, firstNode, parent, elsewhere] {
            c.act(firstNode, parent, elsewhere);
        };
        // Taken before the resize: in one case the parent is gone afterwards, and the plain
        // pointer must then not be used.
        eng::Handle<Node> panel(parent);
        RectTransform::Of(parent)->SetSizeDelta({400, 300});
        if (panel) {
            // Stretched over a centred 400 x 300 parent. A walk that lost its place after the
            // first child left would keep a sibling at the old 200 x 100.
            ExpectRect(second->PlacedRect(), {-200, -150, 400, 300});
            ExpectRect(third->PlacedRect(), {-200, -150, 400, 300});
        }
        // In the case that moved the first child away, this destroys that child too.
        eng::DestroyImmediate(elsewhere);
        if (panel) eng::DestroyImmediate(panel.Get());
    }
}

}  // namespace
