// Widgets whose own listeners destroy them at once (a popup that closes itself with
// DestroyImmediate when a value is chosen): the widget must not touch itself, or the other
// widgets of its group, after such a listener returns. The sanitizer build turns any such
// touch into a failure.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/widgets/dropdown.hpp"
#include "engine/ui/widgets/input_field.hpp"
#include "engine/ui/widgets/scroll_rect.hpp"
#include "engine/ui/widgets/scrollbar.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "engine/ui/widgets/toggle.hpp"
#include "engine/ui/widgets/toggle_group.hpp"
#include "testsupport/widget_fixture.hpp"

namespace {

using eng::Handle;
using eng::Node;
using eng::RectTransform;
using eng::Vec2;

// Shared helpers for the cases below. A case takes a Handle to the doomed node before it sets the
// listener off, because the widget pointer must not be used once the listener has run; the Handle
// is what the test reads afterwards.
class WidgetLifetimeTest : public widgettest::WidgetTest {
protected:
    /// A listener of any signature that destroys `node` now.
    static auto Destroyer(Node* node) {
        // The listener holds a Handle, not the raw pointer, so a second call after the node has
        // gone gets null and does nothing.
        Handle<Node> h(node);
        return [h](auto&&...) {
            if (Node* n = h.Get()) eng::DestroyImmediate(n);
        };
    }
    /// A widget of type T on a new 200 x 40 image under `parent`.
    template <class T>
    static T* Widget(Node* parent, const std::string& name) {
        return MakeImage(parent, name, {200, 40})->GetNode()->AddComponent<T>();
    }
};

// A select hook that destroys its own node at once.
class CloseOnSelect : public eng::Component, public eng::ISelectHandler {
public:
    // The node owns this component, so the hook ends with the destroying call and reads no member
    // after it.
    void OnSelect(eng::BaseEventData&) override { eng::DestroyImmediate(GetNode()); }
};

// One row of the table: a scenario and the code that plays it out.
struct LifetimeCase {
    // Used both as the trace text of a failure and as the name of the case's root node.
    const char* name;
    // Builds under `root`, wires a listener that destroys a node at once, sets it off and
    // returns the node that must be gone.
    std::function<Handle<Node>(Node* root)> run;
};

// Runs every scenario in turn under a root of its own. A case fails in one of two ways: the handle
// still holds a node, so the listener did not do its work, or the sanitizer reports a touch of
// freed memory while the widget's call unwinds.
TEST_F(WidgetLifetimeTest, AWidgetDestroyedByItsOwnListenerIsNotTouchedAfterwards) {
    // Returns the three toggles and hands back their group through the reference, since the cases
    // need the group's node as the one to destroy.
    auto toggles = [](Node* root, eng::ToggleGroup*& group) {
        Node* groupNode = MakeRect(root, "Tabs", {600, 40})->GetNode();
        group = groupNode->AddComponent<eng::ToggleGroup>();
        std::vector<eng::Toggle*> out;
        for (const char* name : {"a", "b", "c"}) {
            auto* t = Widget<eng::Toggle>(groupNode, name);
            t->SetGroup(group);
            out.push_back(t);
        }
        // "a" starts as the one that is on, so that its switching off is the change that runs the
        // listener the cases put on it.
        out[0]->SetIsOnWithoutNotify(true);
        return out;
    };
    // A slider at `start` whose value listener destroys it, then `change` to its settings.
    auto slider = [](Node* root, float start, const std::function<void(eng::Slider*)>& change) {
        // The start value is set before the listener is added; the other way round, that first
        // SetValue could already destroy the slider. After `change` returns, `s` points to a
        // destroyed widget and only the handle may be used.
        auto* s = Widget<eng::Slider>(root, "Slider");
        s->SetValue(start);
        s->onValueChanged.Add(Destroyer(s->GetNode()));
        Handle<Node> gone(s->GetNode());
        change(s);
        return gone;
    };
    // A 200-high view over 1000-high content leaves 800 to scroll. The content hangs from the
    // viewport's top edge by its own top edge, so an anchored y of 300 moves it up by 300, well
    // inside that range.
    auto scrollView = [](Node* root) {
        Node* node = MakeImage(root, "Scroll", {200, 200})->GetNode();
        auto* view = node->AddComponent<eng::ScrollRect>();
        RectTransform* viewport = MakeStretched(node, "Viewport");
        RectTransform* content = MakeRect(viewport->GetNode(), "Content", {0, 1000});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        view->SetViewport(viewport);
        view->SetContent(content);
        view->horizontal = false;
        return view;
    };

    // In the slider cases the setter itself must move the value, or no listener runs: 0.8 is cut
    // to the new maximum 0.5, 0.2 is raised to the new minimum 0.5, and 0.4 rounds to 0. The rows
    // capture the helpers above by reference, so they may run only within this test body.
    const LifetimeCase cases[] = {
        {"slider: the range shrinks below the value",
         [&](Node* root) { return slider(root, 0.8f, [](eng::Slider* s) { s->SetMaxValue(0.5f); }); }},
        {"slider: the minimum rises above the value",
         [&](Node* root) { return slider(root, 0.2f, [](eng::Slider* s) { s->SetMinValue(0.5f); }); }},
        {"slider: whole numbers round the value",
         [&](Node* root) { return slider(root, 0.4f, [](eng::Slider* s) { s->SetWholeNumbers(true); }); }},
        {"scrollbar: new steps snap the value",
         [](Node* root) {
             auto* bar = Widget<eng::Scrollbar>(root, "Scrollbar");
             bar->SetValue(0.3f);
             bar->onValueChanged.Add(Destroyer(bar->GetNode()));
             Handle<Node> gone(bar->GetNode());
             // Two steps leave only the values 0 and 1, so 0.3 snaps to 0 and the listener runs
             // inside this call.
             bar->SetNumberOfSteps(2);
             return gone;
         }},
        {"toggle group: the toggle turned off destroys the whole group",
         [&](Node* root) {
             eng::ToggleGroup* group = nullptr;
             auto t = toggles(root, group);
             // The group's node is the parent of all three toggles, so this one listener takes
             // away the group, "a", and the toggle whose call is still running.
             t[0]->onValueChanged.Add(Destroyer(group->GetNode()));
             Handle<Node> gone(group->GetNode());
             // Turning "c" on makes the group turn "a" off. The listener of "a" then destroys
             // everything while both the group and "c" are in the middle of their work.
             t[2]->SetIsOn(true);
             return gone;
         }},
        {"toggle group: all toggles off",
         [&](Node* root) {
             eng::ToggleGroup* group = nullptr;
             auto t = toggles(root, group);
             t[0]->onValueChanged.Add(Destroyer(group->GetNode()));
             Handle<Node> gone(group->GetNode());
             // Here the group is the caller: it is destroyed by the listener of "a" while still
             // going through its toggles.
             group->SetAllTogglesOff();
             return gone;
         }},
        {"drop-down: an item is chosen",
         [](Node* root) {
             auto* d = Widget<eng::Dropdown>(root, "Dropdown");
             RectTransform* templ = MakeRect(d->GetNode(), "Template", {200, 40}, {0, -100});
             Widget<eng::Toggle>(templ->GetNode(), "Item");
             // The template only serves as the pattern for the list that Show() builds, so it is
             // kept inactive itself.
             templ->GetNode()->SetActive(false);
             d->SetTemplate(templ);
             d->AddOptions(std::vector<std::string>{"one", "two"});
             d->Show();
             d->onValueChanged.Add(Destroyer(d->GetNode()));
             Handle<Node> gone(d->GetNode());
             // Options are numbered from 0, so "Item 1: two" is the second. Turning its toggle on
             // stands for a click on it, and the drop-down is destroyed while that toggle's change
             // is still being handled.
             d->ListNode()->Find("Item 1: two")->GetComponent<eng::Toggle>()->SetIsOn(true);
             return gone;
         }},
        {"input field: submit",
         [](Node* root) {
             auto* f = Widget<eng::InputField>(root, "Field");
             // Submit() is to act on a field that is being edited, so the field is activated
             // first, before the listener exists.
             f->ActivateInputField();
             f->onSubmit.Add(Destroyer(f->GetNode()));
             Handle<Node> gone(f->GetNode());
             f->Submit();
             return gone;
         }},
        {"input field: select",
         [](Node* root) {
             auto* f = Widget<eng::InputField>(root, "Field");
             f->onSelect.Add(Destroyer(f->GetNode()));
             Handle<Node> gone(f->GetNode());
             f->Select();
             return gone;
         }},
        {"slider: the press that selects it, with a select hook that closes its node",
         [&](Node* root) {
             // The event system is made without `root` as its parent, so the case destroys it
             // itself at the end; otherwise the later cases would run with it.
             eng::EventSystem* system = MakeEventSystem();
             auto* s = Widget<eng::Slider>(root, "Slider");
             s->GetNode()->AddComponent<CloseOnSelect>();
             Handle<Node> gone(s->GetNode());
             auto data = Pointer(widgettest::kCentre);
             // No value listener is involved: the press selects the slider, the selection calls
             // CloseOnSelect, and the slider is gone before OnPointerDown has finished.
             s->OnPointerDown(data);
             eng::DestroyImmediate(system->GetNode());
             return gone;
         }},
        {"input field: the end of the edit when another field is selected",
         [](Node* root) {
             auto* f = Widget<eng::InputField>(root, "Field");
             auto* other = Widget<eng::InputField>(root, "Other");
             // Selecting the field first gives it an edit to end. The later Select() on the other
             // field ends it, so `f` is destroyed from inside a call made on `other`, which itself
             // survives.
             f->Select();
             f->onEndEdit.Add(Destroyer(f->GetNode()));
             Handle<Node> gone(f->GetNode());
             other->Select();
             return gone;
         }},
        {"scroll view: the position listener",
         [&](Node* root) {
             auto* view = scrollView(root);
             // A first frame lets the view settle at its starting position, so that the move below
             // counts as a change and the set-up does not.
             Step();
             view->onValueChanged.Add(Destroyer(view->GetNode()));
             Handle<Node> gone(view->GetNode());
             view->Content()->SetAnchoredPosition({0, 300});
             // The content was moved directly, not through the view, so the view finds the new
             // position during this frame and calls its listener from there.
             Step();
             return gone;
         }},
        {"scroll view: a listener of its scrollbar",
         [&](Node* root) {
             auto* view = scrollView(root);
             auto* bar = Widget<eng::Scrollbar>(view->GetNode(), "Bar");
             bar->SetDirection(eng::SlideDirection::BottomToTop);
             view->SetVerticalScrollbar(bar);
             Step();
             // The bar's listener destroys the view, which is the bar's parent. The view passes
             // its new position to the bar during the Step below, so both are gone when the bar's
             // call returns to the view.
             bar->onValueChanged.Add(Destroyer(view->GetNode()));
             Handle<Node> gone(view->GetNode());
             view->Content()->SetAnchoredPosition({0, 300});
             Step();
             return gone;
         }},
    };
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* root = MakeRect(canvas->GetNode(), c.name, {600, 600})->GetNode();
        const Handle<Node> gone = c.run(root);
        // Guards against a case that tests nothing: if its trigger did not run the listener, the
        // node would still be there.
        EXPECT_FALSE(gone) << "the listener ran and destroyed its widget";
        Step();  // the frame after is quiet too
    }
}

}  // namespace
