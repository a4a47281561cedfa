// Selectables and buttons: the interactable test through canvas groups, visual states, clicks,
// and listener tokens on widget events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/widgets/button.hpp"
#include "testsupport/widget_fixture.hpp"

namespace {

using eng::Button;
using eng::CanvasGroup;
using eng::Node;
using eng::Selectable;
using widgettest::kCentre;

// Builds buttons on a test canvas and drives them mostly by calling their pointer handlers
// directly, so most cases need no frame to run. A button reacts when its own flag and the canvas
// groups above it both allow it, and the same answer decides its visual state, its selection on a
// press and its clicks. Cases that compare the current selected object, or that feed touches
// through the input layer, create an event system first. The touch case also needs a step after
// each press and release for the event to reach the button.
class SelectableTest : public widgettest::WidgetTest {};

// Groups on the chain root > outer > inner > button node; the button's own flag is on unless said.
struct GroupCase {
    // Shown on failure and turned into the test's name, so it must stay unique even after
    // punctuation and spaces become underscores.
    const char* name;
    // Per level (outer, inner, on the button's own node): -1 no group, 0 interactable off, 1 on.
    int outer, inner, self;
    // Has an effect only when inner is 0 or 1, since the flag lives on the inner group.
    bool innerIgnoresParents;
    bool outerDisabled;  // the outer group component is disabled
    bool ownFlag;
    // The expected IsInteractable() result; the Disabled visual state must be its exact opposite.
    bool expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// GroupCase; without it a failing parameter prints as raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class InteractableThroughGroups : public SelectableTest, public ::testing::WithParamInterface<GroupCase> {};

// Builds the whole chain for each case, then applies the group settings and the button's own flag
// before reading the result once.
TEST_P(InteractableThroughGroups, FollowsTheNearestGroupsUpToOneThatIgnoresItsParents) {
    const GroupCase& c = GetParam();
    Node* outer = MakeRect(canvas->GetNode(), "outer", {500, 500})->GetNode();
    Node* inner = MakeRect(outer, "inner", {400, 400})->GetNode();
    Node* self = MakeImage(inner, "button", {100, 40})->GetNode();
    auto* button = self->AddComponent<Button>();
    // Returns null for "no group", which lets the lines below skip settings that have no component
    // to go on.
    auto addGroup = [](Node* n, int value) -> CanvasGroup* {
        if (value < 0) return nullptr;
        auto* g = n->AddComponent<CanvasGroup>();
        g->SetInteractable(value == 1);
        return g;
    };
    CanvasGroup* outerGroup = addGroup(outer, c.outer);
    CanvasGroup* innerGroup = addGroup(inner, c.inner);
    addGroup(self, c.self);
    if (innerGroup) innerGroup->SetIgnoreParentGroups(c.innerIgnoresParents);
    if (outerGroup && c.outerDisabled) outerGroup->SetEnabled(false);
    button->SetInteractable(c.ownFlag);

    EXPECT_EQ(button->IsInteractable(), c.expected) << c.name;
    EXPECT_EQ(button->CurrentSelectionState() == Selectable::SelectionState::Disabled, !c.expected) << c.name;
}

// With outer 0 and inner 1, the walk up from the button passes inner and is blocked at outer. If
// inner ignores its parents, the walk ends there and outer no longer counts, so the result is
// true. A 0 on the button's own node is met before inner, so it blocks in either arrangement.
INSTANTIATE_TEST_SUITE_P(
    CanvasGroups, InteractableThroughGroups,
    ::testing::Values(GroupCase{"no groups", -1, -1, -1, false, false, true, true},
                      GroupCase{"own flag off", -1, -1, -1, false, false, false, false},
                      GroupCase{"own flag off beats an allowing group", 1, 1, 1, false, false, false, false},
                      GroupCase{"group on its own node blocks", -1, -1, 0, false, false, true, false},
                      GroupCase{"grandparent group blocks", 0, -1, -1, false, false, true, false},
                      GroupCase{"allowing group below a blocking one still blocks", 0, 1, -1, false, false, true, false},
                      GroupCase{"nearer group ignoring parents lifts the block", 0, 1, -1, true, false, true, true},
                      GroupCase{"ignoring group that blocks itself", 1, 0, -1, true, false, true, false},
                      GroupCase{"group on own node blocks under an ignoring group", 0, 1, 0, true, false, true, false},
                      GroupCase{"disabled blocking group counts for nothing", 0, -1, -1, false, true, true, true}),
    [](const ::testing::TestParamInfo<GroupCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "no
        // groups" becomes "no_groups". The cast matters because isalnum is undefined for negative
        // char values.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The group is added to an ancestor after the button exists, and no frame is stepped, so the
// button may not rely on an answer cached at creation or refreshed once per frame.
TEST_F(SelectableTest, InteractableFollowsAGroupChangeAtOnce) {
    auto* button = MakeWidget<Button>("b");
    auto* group = canvas->GetNode()->AddComponent<CanvasGroup>();
    EXPECT_TRUE(button->IsInteractable());
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    group->SetInteractable(true);
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(SelectableTest, VisualStateAndTintFollowPointerSelectionAndInteractable) {
    MakeEventSystem();
    auto* button = MakeWidget<Button>("b");
    eng::ColorBlock colors;
    // A multiplier of 1 leaves the block's colours unscaled, so TransitionColor() can be compared
    // with them directly.
    colors.colorMultiplier = 1;
    button->SetColors(colors);
    auto data = Pointer(kCentre);
    using State = Selectable::SelectionState;
    EXPECT_EQ(button->CurrentSelectionState(), State::Normal);
    button->OnPointerEnter(data);
    EXPECT_EQ(button->CurrentSelectionState(), State::Highlighted);
    EXPECT_EQ(button->TransitionColor(), colors.highlightedColor);
    button->OnPointerDown(data);
    EXPECT_EQ(button->CurrentSelectionState(), State::Pressed);
    EXPECT_EQ(button->TransitionColor(), colors.pressedColor);
    button->OnPointerUp(data);
    EXPECT_TRUE(button->IsSelected()) << "a press selects an interactable selectable";
    EXPECT_EQ(eng::EventSystem::Current()->CurrentSelectedGameObject(), button->GetNode());
    // The pointer has not left the button, so this also shows that Selected takes precedence over
    // Highlighted.
    EXPECT_EQ(button->CurrentSelectionState(), State::Selected);
    button->SetInteractable(false);
    EXPECT_EQ(button->CurrentSelectionState(), State::Disabled);
    EXPECT_EQ(button->TransitionColor(), colors.disabledColor);
    // The button is still Disabled here, yet without a transition the tint is plain white instead
    // of the disabled colour.
    button->SetTransition(Selectable::Transition::None);
    EXPECT_EQ(button->TransitionColor(), eng::Color::White());
    EXPECT_EQ(button->TargetGraphic()->GetColor(), eng::Color::White()) << "the graphic's own colour is left alone";
}

TEST_F(SelectableTest, PressOnANonInteractableSelectableDoesNotSelectIt) {
    MakeEventSystem();
    auto* button = MakeWidget<Button>("b");
    button->SetInteractable(false);
    auto data = Pointer(kCentre);
    button->OnPointerDown(data);
    EXPECT_FALSE(button->IsSelected());
    EXPECT_EQ(eng::EventSystem::Current()->CurrentSelectedGameObject(), nullptr);
}

// With no event system to hold the current selection, selecting b must itself deselect a.
TEST_F(SelectableTest, SelectWithoutAnEventSystemMovesTheSelectionBetweenSelectables) {
    auto* a = MakeWidget<Button>("a");
    auto* b = MakeWidget<Button>("b", {200, 40}, {0, 100});
    a->Select();
    EXPECT_TRUE(a->IsSelected());
    b->Select();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
}

class ButtonTest : public widgettest::WidgetTest {};

TEST_F(ButtonTest, ListenerTokensRemoveExactlyOneHandler) {
    auto* button = MakeWidget<Button>("b");
    std::vector<std::string> calls;
    const auto first = button->onClick.Add([&] { calls.push_back("first"); });
    const auto second = button->onClick.Add([&] { calls.push_back("second"); });
    // The token is dropped on purpose: a handler stays registered whether or not its token is
    // kept.
    button->onClick.Add([&] { calls.push_back("third"); });
    EXPECT_NE(first, second);

    EXPECT_TRUE(button->onClick.Remove(second));
    auto data = Pointer(kCentre);
    button->OnPointerClick(data);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_FALSE(button->onClick.Remove(second)) << "a token removes its handler once";
    EXPECT_EQ(button->onClick.Count(), 2u);
}

TEST_F(ButtonTest, ClicksCountOnlyWithThePrimaryButtonWhileActiveAndInteractable) {
    auto* button = MakeWidget<Button>("b");
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    auto left = Pointer(kCentre);
    auto right = Pointer(kCentre, eng::InputButton::Right);
    button->OnPointerClick(left);
    button->OnPointerClick(right);
    EXPECT_EQ(clicks, 1);
    // From here both the pointer click and the direct Press() call must leave the count at 1.
    button->SetInteractable(false);
    button->OnPointerClick(left);
    button->Press();
    EXPECT_EQ(clicks, 1);
    // Turning the button's own flag back on leaves the group as the one thing that can stop the
    // next click.
    button->SetInteractable(true);
    canvas->GetNode()->AddComponent<CanvasGroup>()->SetInteractable(false);
    button->OnPointerClick(left);
    EXPECT_EQ(clicks, 1) << "a blocking canvas group stops clicks";
}

TEST_F(ButtonTest, ATapOnTheScreenClicksTheButtonUnderIt) {
    MakeEventSystem();
    auto* button = MakeWidget<Button>("b", {200, 80}, {0, 300});
    MakeWidget<Button>("other", {200, 80}, {0, -300});
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // The canvas centre is at (540, 960) and y grows upwards, so an offset of 300 puts the first
    // button's centre at y 1260 and an offset of -300 puts the other's at y 660.
    eng::Input::PressTouch(0, {540, 1260});
    Step();
    eng::Input::ReleaseTouch(0);
    Step();
    EXPECT_EQ(clicks, 1);
    eng::Input::PressTouch(0, {540, 660});  // the other button
    Step();
    eng::Input::ReleaseTouch(0);
    Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
