// Event system: raycast order, pointer events from touches and the mouse, drag threshold,
// bubbling, every handler on a node, explicit passing up the chain, and handlers that destroy.

#include <gtest/gtest.h>

#include <functional>

#include "testsupport/raises.hpp"
#include "testsupport/ui_fixture.hpp"

namespace {

using eng::Input;
using eng::Node;
using eng::PointerEventData;
using eng::Vec2;

// Writes "<name>:<event>" to a journal for every event it gets.
class Recorder : public eng::Component,
                 public eng::IPointerEnterHandler,
                 public eng::IPointerExitHandler,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler,
                 public eng::IInitializePotentialDragHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler,
                 public eng::IScrollHandler,
                 public eng::ICancelHandler {
public:
    // Not owned. Log skips the entry while this is null; Record points it at the fixture's
    // journal.
    testsupport::Journal* journal = nullptr;
    std::string name;
    // Optional hook that lets a test throw, destroy nodes or read the event data from inside a
    // handler.
    std::function<void(const std::string&, eng::BaseEventData&)> onEvent;

    void OnPointerEnter(PointerEventData& d) override { Log("enter", d); }
    void OnPointerExit(PointerEventData& d) override { Log("exit", d); }
    void OnPointerDown(PointerEventData& d) override { Log("down", d); }
    void OnPointerUp(PointerEventData& d) override { Log("up", d); }
    void OnPointerClick(PointerEventData& d) override { Log("click", d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Log("init", d); }
    void OnBeginDrag(PointerEventData& d) override { Log("begin", d); }
    void OnDrag(PointerEventData& d) override { Log("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Log("end", d); }
    void OnScroll(PointerEventData& d) override { Log("scroll", d); }
    void OnCancel(eng::BaseEventData& d) override { Log("cancel", d); }

private:
    // The entry is written before the hook runs, so an event whose hook throws or destroys the
    // node still shows in the journal. The hook also comes last so that no member is read after it
    // may have destroyed this component's node.
    void Log(const std::string& event, eng::BaseEventData& d) {
        if (journal) journal->push_back(name + ":" + event);
        if (onEvent) onEvent(event, d);
    }
};

// Only clicks (a node with this handler takes presses but not drags).
class ClickOnly : public eng::Component, public eng::IPointerClickHandler {
public:
    // Must be set before the first click, because OnPointerClick writes through it without a null
    // check.
    testsupport::Journal* journal = nullptr;
    void OnPointerClick(PointerEventData&) override { journal->push_back(GetNode()->Name() + ":click"); }
};

// Sets up an event system and an overlay canvas, and drives them through simulated input. The
// helpers change the Input state and then run a step, and during that step the event system turns
// the state into handler calls. Recorders write those calls to the inherited journal j, so a test
// can compare the exact order; clearing j between phases keeps earlier events out of the next
// comparison.
class EventSystemTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        system_ = Node::Create("EventSystem")->AddComponent<eng::EventSystem>();
        canvas_ = MakeCanvas();
    }
    // Adds a new Recorder on each call, so calling it twice on one node stacks two handlers there.
    // The name given is independent of the node's name, which lets the journal tell such handlers
    // apart.
    Recorder* Record(Node* n, const std::string& name) {
        auto* r = n->AddComponent<Recorder>();
        r->journal = &j;
        r->name = name;
        return r;
    }
    // Image centred at pixel (540 + pos.x, 960 + pos.y).
    eng::Image* Img(Node* parent, const std::string& name, Vec2 size, Vec2 pos = {}) {
        return MakeImage(parent, name, size, pos);
    }
    // Gives the names of the nodes hit at a screen point in the order RaycastAll returns them,
    // topmost first.
    std::vector<std::string> Hits(Vec2 screen) {
        std::vector<std::string> out;
        for (auto& r : eng::EventSystem::RaycastAll(screen)) out.push_back(r.GameObject()->Name());
        return out;
    }
    // The step is part of the helper, so the events of the press are already in the journal when
    // it returns. MoveTo and Release work the same way.
    void Touch(int id, Vec2 pos) {
        Input::PressTouch(id, pos);
        Step();
    }
    void MoveTo(int id, Vec2 pos) {
        Input::MoveTouch(id, pos);
        Step();
    }
    void Release(int id) {
        Input::ReleaseTouch(id);
        Step();
    }

    eng::EventSystem* system_ = nullptr;
    eng::Canvas* canvas_ = nullptr;
    // The middle of the 1080 by 1920 screen, where an image made without an offset is centred.
    const Vec2 centre_{540, 960};
};

TEST_F(EventSystemTest, RaycastOrderFollowsSortingThenHierarchyWithGroupsAndMasks) {
    eng::Image* back = Img(canvas_->GetNode(), "back", {400, 400});
    eng::Image* front = Img(canvas_->GetNode(), "front", {200, 200});
    eng::Image* child = Img(back->GetNode(), "child", {100, 100});
    // The child is drawn after its parent, and front, a later sibling of back, is drawn after
    // back's whole subtree. Hits come in the reverse of that drawing order.
    EXPECT_EQ(Hits(centre_), (std::vector<std::string>{"front", "child", "back"}));

    auto* card = child->GetNode()->AddComponent<eng::Canvas>();
    card->SetOverrideSorting(true);
    card->SetSortingOrder(120);  // a dragged card comes over everything
    EXPECT_EQ(Hits(centre_), (std::vector<std::string>{"child", "front", "back"}));
    // A sorting order below that of the surrounding canvas sends the child behind even its own
    // parent.
    card->SetSortingOrder(-1);
    EXPECT_EQ(Hits(centre_), (std::vector<std::string>{"front", "back", "child"}));
    card->SetOverrideSorting(false);

    // Taking front out of raycasts leaves back and its child, so the following checks depend on
    // the canvas groups alone.
    front->SetRaycastTarget(false);
    auto* group = back->GetNode()->AddComponent<eng::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_TRUE(Hits(centre_).empty());
    auto* childGroup = child->GetNode()->AddComponent<eng::CanvasGroup>();
    // The child's group no longer looks at the group on back, so the child can be hit while its
    // parent still refuses raycasts.
    childGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(Hits(centre_), (std::vector<std::string>{"child"}));
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);  // interaction does not matter to raycasts
    EXPECT_EQ(Hits(centre_), (std::vector<std::string>{"child", "back"}));

    auto* mask = back->GetNode()->AddComponent<eng::RectMask2D>();
    // The image covers x from 340 to 740, so the visible part ends at 590. The point at 640 falls
    // in the hidden part; 440 is visible but left of the child, which starts at 490; the centre is
    // over both.
    mask->SetPadding({0, 0, 150, 0});  // the right 150 of 400 hidden
    EXPECT_EQ(Hits({540 + 100, 960}), (std::vector<std::string>{}));
    EXPECT_EQ(Hits({540 - 100, 960}), (std::vector<std::string>{"back"}));
    EXPECT_EQ(Hits(centre_), (std::vector<std::string>{"child", "back"}));
    back->GetNode()->SetActive(false);
    EXPECT_TRUE(Hits(centre_).empty());
}

// The card sits 200 canvas units right of the centre, and a unit is a pixel here, so pixel 740 is
// its middle. The two canvases are probed at points where their images don't overlap, and the hit
// must carry the camera and the world point that this camera gives for the pixel.
TEST_F(EventSystemTest, CameraCanvasRaycastsThroughItsCamera) {
    eng::Camera* cam = MakeCamera(5, {2, 1});
    eng::Canvas* world = MakeCanvas("World");
    world->SetRenderMode(eng::RenderMode::ScreenSpaceCamera);
    world->SetWorldCamera(cam);
    Img(world->GetNode(), "card", {100, 100}, {200, 0});
    Img(canvas_->GetNode(), "overlay", {50, 50});
    EXPECT_EQ(Hits({740, 960}), (std::vector<std::string>{"card"}));
    EXPECT_EQ(Hits(centre_), (std::vector<std::string>{"overlay"}));
    const auto hits = eng::EventSystem::RaycastAll({740, 960});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].EventCamera(), cam);
    const eng::Vec3 w = cam->ScreenToWorldPoint({740, 960, 0});
    EXPECT_NEAR(hits[0].worldPosition.x, w.x, 1e-4f);
    EXPECT_NEAR(hits[0].worldPosition.y, w.y, 1e-4f);
}

TEST_F(EventSystemTest, TapSendsDownUpAndClickAndBubblesToTheNearestHandler) {
    eng::Image* button = Img(canvas_->GetNode(), "button", {200, 100});
    Record(button->GetNode(), "button");
    // The label lies on top and takes the raycast, yet the journal names the button, the nearest
    // ancestor with handlers.
    Img(button->GetNode(), "label", {50, 20});  // no handler: events bubble to the button
    Touch(3, centre_);
    EXPECT_TRUE(system_->IsPointerOverUI(3));
    EXPECT_FALSE(system_->IsPointerOverUI(4));
    Release(3);
    // A lifted finger no longer hovers over anything, so the exit follows the click within the
    // same step.
    EXPECT_EQ(j, (testsupport::Journal{"button:enter", "button:down", "button:init", "button:up", "button:click",
                                       "button:exit"}));
    EXPECT_FALSE(system_->IsPointerOverUI(3));
    j.clear();
    // The canvas covers this point too, but without an image there is nothing to hit.
    Touch(3, {10, 10});  // over nothing
    EXPECT_FALSE(system_->IsPointerOverUI(3));
    Release(3);
    EXPECT_TRUE(j.empty());
}

TEST_F(EventSystemTest, ReleasingAwayFromThePressedNodeIsNoClick) {
    eng::Image* a = Img(canvas_->GetNode(), "a", {100, 100}, {-200, 0});
    eng::Image* b = Img(canvas_->GetNode(), "b", {100, 100}, {200, 0});
    a->GetNode()->AddComponent<ClickOnly>()->journal = &j;
    b->GetNode()->AddComponent<ClickOnly>()->journal = &j;
    Input::SetMousePosition({340, 960});
    Input::SetMouseButton(0, true);
    Step();
    // The move and the release reach the system in one step, so the release is judged at the new
    // position: pressed on a, let go over b, and neither gets a click.
    Input::SetMousePosition({740, 960});
    Input::SetMouseButton(0, false);
    Step();
    EXPECT_TRUE(j.empty());
    // A full press and release over b clicks it, so the failed click has left no stale press
    // behind.
    Input::SetMouseButton(0, true);
    Step();
    Input::SetMouseButton(0, false);
    Step();
    EXPECT_EQ(j, (testsupport::Journal{"b:click"}));
}

TEST_F(EventSystemTest, DragBeginsAtTheThreshold) {
    eng::Image* card = Img(canvas_->GetNode(), "card", {300, 300});
    Record(card->GetNode(), "card");
    Touch(0, centre_);
    // Drops the enter, down and init events of the press, so that what follows shows the drag
    // alone.
    j.clear();
    MoveTo(0, centre_ + Vec2{6, 7});  // 9.2 pixels from the press
    EXPECT_TRUE(j.empty());
    // The distance is the root of 36 + 64, exactly 10, so reaching the threshold is enough and it
    // need not be passed. The step that begins the drag also delivers its first drag event.
    MoveTo(0, centre_ + Vec2{6, 8});  // exactly 10: the drag begins
    EXPECT_EQ(j, (testsupport::Journal{"card:begin", "card:drag"}));
    Step();  // no movement, no drag event
    MoveTo(0, centre_ + Vec2{30, 8});
    Release(0);
    // The card took both the press and the drag, so the release still clicks it.
    EXPECT_EQ(j, (testsupport::Journal{"card:begin", "card:drag", "card:drag", "card:up", "card:click", "card:end",
                                       "card:exit"}));

    // With no threshold, a single pixel of movement starts the drag. The enter event comes again
    // because the previous release ended the hover.
    system_->SetPixelDragThreshold(0);
    j.clear();
    Touch(0, centre_);
    MoveTo(0, centre_ + Vec2{1, 0});
    EXPECT_EQ(j, (testsupport::Journal{"card:enter", "card:down", "card:init", "card:begin", "card:drag"}));
}

TEST_F(EventSystemTest, EveryHandlerOnTheNodeReceivesTheDrag) {
    eng::Image* strip = Img(canvas_->GetNode(), "strip", {600, 200});
    Record(strip->GetNode(), "scroll");
    Record(strip->GetNode(), "tweener");
    // A disabled handler on the same node must be passed over while the two enabled ones are
    // served.
    Record(strip->GetNode(), "off")->SetEnabled(false);
    Touch(1, centre_);
    // One move of 40 pixels is well past the threshold, so both begin and drag arrive in that
    // step, once per enabled recorder.
    MoveTo(1, centre_ + Vec2{40, 0});
    Release(1);
    auto count = [&](const std::string& e) { return std::count(j.begin(), j.end(), e); };
    EXPECT_EQ(count("scroll:begin"), 1);
    EXPECT_EQ(count("tweener:begin"), 1);
    EXPECT_EQ(count("scroll:drag"), 1);
    EXPECT_EQ(count("tweener:drag"), 1);
    EXPECT_EQ(count("tweener:end"), 1);
    EXPECT_EQ(count("off:drag"), 0);
}

// A child that filters a gesture and passes drags on to its parents, as the card strip does.
class PassUp : public eng::Component, public eng::IBeginDragHandler, public eng::IDragHandler, public eng::IEndDragHandler {
public:
    // While set, a drag is turned into a cancel for the parents; begin and end are still passed
    // on.
    bool block = false;
    void OnBeginDrag(PointerEventData& d) override { Pass(d, &eng::ExecuteEvents::BeginDrag); }
    void OnDrag(PointerEventData& d) override {
        if (block)
            eng::ExecuteEvents::ExecuteHierarchy(GetNode()->Parent(), d, &eng::ExecuteEvents::Cancel);
        else
            Pass(d, &eng::ExecuteEvents::Drag);
    }
    void OnEndDrag(PointerEventData& d) override { Pass(d, &eng::ExecuteEvents::EndDrag); }

private:
    // Starts the search at the parent. Starting at this node would find this same handler again
    // and call it without end. The handler type H is deduced from the event function, so begin,
    // drag and end share this code.
    template <class H>
    void Pass(PointerEventData& d, eng::ExecuteEvents::Function<H> fn) {
        eng::ExecuteEvents::ExecuteHierarchy(GetNode()->Parent(), d, fn);
    }
};

TEST_F(EventSystemTest, AChildPassesEventsUpTheParentChainOrSendsACancel) {
    eng::Image* view = Img(canvas_->GetNode(), "view", {600, 300});
    Record(view->GetNode(), "view");
    // Has no handlers of its own, so an event passed up from the card has to travel past it to
    // reach the view.
    Node* content = MakeRect(view->GetNode(), "content", {600, 300})->GetNode();  // no handler
    eng::Image* card = Img(content, "card", {100, 100});
    auto* filter = card->GetNode()->AddComponent<PassUp>();
    Touch(0, centre_);
    j.clear();
    MoveTo(0, centre_ + Vec2{20, 0});
    // The view took the press (the card has no down handler) but the card takes the drag: the
    // press ends at once and the release will be no click.
    EXPECT_EQ(j, (testsupport::Journal{"view:begin", "view:up", "view:drag"}));
    // From here on the filter answers a drag by sending a cancel up the chain, so the view hears
    // cancel in place of drag.
    filter->block = true;
    MoveTo(0, centre_ + Vec2{30, 0});
    EXPECT_EQ(j.back(), "view:cancel");
    Release(0);
    EXPECT_EQ(j.back(), "view:exit");
    // The end still reaches the view through the filter's OnEndDrag, although the last drag was
    // blocked.
    EXPECT_NE(std::find(j.begin(), j.end(), "view:end"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "view:click"), j.end());
}

TEST_F(EventSystemTest, MouseHoverEntersAndExitsAlongTheHierarchy) {
    eng::Image* panel = Img(canvas_->GetNode(), "panel", {400, 400});
    Record(panel->GetNode(), "panel");
    eng::Image* item = Img(panel->GetNode(), "item", {100, 100}, {100, 0});
    Record(item->GetNode(), "item");
    // Pixel 440 is over the panel but left of the item, which covers 590 to 690.
    Input::SetMousePosition({540 - 100, 960});
    Step();
    // Moving onto the item enters it without an exit for the panel, because the panel is its
    // ancestor and stays hovered.
    Input::SetMousePosition({640, 960});
    Step();
    Input::SetMousePosition({640, 1400});
    Step();
    // Leaving for nothing exits every hovered node in the order they were entered.
    EXPECT_EQ(j, (testsupport::Journal{"panel:enter", "item:enter", "panel:exit", "item:exit"}));
    // The mouse is pointer -1, apart from the finger ids, which start at 0 here.
    EXPECT_FALSE(system_->IsPointerOverUI(-1));
    j.clear();
    Input::SetMousePosition({640, 960});
    // The scroll is set in the same step as the move back, and its event arrives after the enter
    // events, on the node now under the pointer.
    Input::Scroll({0, 2});
    Step();
    // Entering from nothing: the node under the pointer first, then its ancestors.
    EXPECT_EQ(j, (testsupport::Journal{"item:enter", "panel:enter", "item:scroll"}));
    EXPECT_TRUE(system_->IsPointerOverUI(-1));
}

TEST_F(EventSystemTest, HandlersMayDestroyNodesAndTheEventSystemMidEvent) {
    eng::Image* a = Img(canvas_->GetNode(), "a", {300, 300});
    Recorder* r = Record(a->GetNode(), "a");
    Record(a->GetNode(), "a2");
    // The node goes away inside the first of its two down handlers. The second recorder must not
    // hear that down, and no init event may follow.
    r->onEvent = [&](const std::string& e, eng::BaseEventData&) {
        if (e == "down") eng::DestroyImmediate(a->GetNode());
    };
    Touch(0, centre_);
    EXPECT_EQ(j, (testsupport::Journal{"a:enter", "a2:enter", "a:down"}));
    // The finger is still down but its node is gone, so the move and the release have nobody to
    // notify and the journal stays at three entries.
    MoveTo(0, centre_ + Vec2{50, 0});
    Release(0);
    EXPECT_EQ(j.size(), 3u);

    j.clear();
    eng::Image* b = Img(canvas_->GetNode(), "b", {300, 300});
    // This time the event system is switched off inside its own dispatch. Nothing may follow the
    // down event, Current becomes null, and the later release goes unheard.
    Record(b->GetNode(), "b")->onEvent = [&](const std::string& e, eng::BaseEventData&) {
        if (e == "down") system_->GetNode()->SetActive(false);
    };
    Touch(1, centre_);
    EXPECT_EQ(j, (testsupport::Journal{"b:enter", "b:down"}));
    EXPECT_EQ(eng::EventSystem::Current(), nullptr);
    Release(1);
    EXPECT_EQ(j.size(), 2u);
}

TEST_F(EventSystemTest, FingersAreTrackedApartAndTheMouseWaitsForThem) {
    eng::Image* left = Img(canvas_->GetNode(), "left", {100, 100}, {-200, 0});
    eng::Image* right = Img(canvas_->GetNode(), "right", {100, 100}, {200, 0});
    left->GetNode()->AddComponent<ClickOnly>()->journal = &j;
    right->GetNode()->AddComponent<ClickOnly>()->journal = &j;
    // Both fingers go down before a single step, so the system has to keep a separate press for
    // each id within one update.
    Input::PressTouch(0, {340, 960});
    Input::PressTouch(1, {740, 960});
    Step();
    EXPECT_TRUE(system_->IsPointerOverUI(0));
    EXPECT_TRUE(system_->IsPointerOverUI(1));
    // Lifting finger 1 clicks the node it pressed and leaves the press of finger 0 as it was.
    Release(1);
    EXPECT_EQ(j, (testsupport::Journal{"right:click"}));
    Input::SetMousePosition({740, 960});
    Input::SetMouseButton(0, true);
    Step();
    Input::SetMouseButton(0, false);
    Step();
    EXPECT_EQ(j.size(), 1u);  // finger 0 is still down
    // The mouse press in between hasn't disturbed finger 0, whose release still clicks the left
    // node.
    Release(0);
    EXPECT_EQ(j, (testsupport::Journal{"right:click", "left:click"}));
}

// Selection: select on press, deselect when another press lands elsewhere.
class Selectable : public eng::Component,
                   public eng::IPointerDownHandler,
                   public eng::ISelectHandler,
                   public eng::IDeselectHandler {
public:
    // Must be set before the node is selected, since both selection handlers write through it
    // without a check.
    testsupport::Journal* journal = nullptr;
    // Optional; runs while the event system is still in the middle of changing its selection,
    // after the entry is written.
    std::function<void()> onDeselect;
    // Selects through the system that sent the event, so the handler needs no reference to the
    // fixture.
    void OnPointerDown(PointerEventData& d) override { d.GetEventSystem()->SetSelectedGameObject(GetNode()); }
    void OnSelect(eng::BaseEventData&) override { journal->push_back(GetNode()->Name() + ":select"); }
    void OnDeselect(eng::BaseEventData&) override {
        journal->push_back(GetNode()->Name() + ":deselect");
        if (onDeselect) onDeselect();
    }
};

TEST_F(EventSystemTest, PressingElsewhereClearsTheSelection) {
    eng::Image* field = Img(canvas_->GetNode(), "field", {200, 100});
    field->GetNode()->AddComponent<Selectable>()->journal = &j;
    Touch(0, centre_);
    Release(0);
    EXPECT_EQ(system_->CurrentSelectedGameObject(), field->GetNode());
    // The second press calls SetSelectedGameObject with the node already selected, which must send
    // nothing: the journal ends up with a single select.
    Touch(0, centre_);  // pressing the selected node keeps it
    Release(0);
    Touch(0, {10, 10});
    Release(0);
    EXPECT_EQ(j, (testsupport::Journal{"field:select", "field:deselect"}));
    EXPECT_EQ(system_->CurrentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, ADeselectHandlerThatTurnsTheSystemOffLeavesTheSelectionUsable) {
    // These nodes have no image and no canvas, because the selection is set by direct calls and no
    // raycast is involved.
    auto make = [&](const std::string& name) {
        Node* n = Node::Create(name);
        n->AddComponent<Selectable>()->journal = &j;
        return n;
    };
    Node* a = make("a");
    Node* b = make("b");
    Node* c = make("c");
    // A popup field that switches input off while it closes.
    a->GetComponent<Selectable>()->onDeselect = [&] { system_->SetEnabled(false); };
    system_->SetSelectedGameObject(a);
    // Deselecting a runs its hook, which disables the system before b is selected. That is why the
    // journal has no entry for b.
    system_->SetSelectedGameObject(b);
    // The old node heard its deselect; the new one is not selected by a system that is off.
    EXPECT_EQ(system_->CurrentSelectedGameObject(), nullptr);
    // Once enabled again, the system must accept a new selection. The log check makes sure that
    // the interrupted change doesn't count as still in progress and raise an error here.
    system_->SetEnabled(true);
    eng::LogCapture log;
    system_->SetSelectedGameObject(c);
    EXPECT_EQ(system_->CurrentSelectedGameObject(), c);
    EXPECT_FALSE(log.Contains("SetSelectedGameObject", eng::LogLevel::Error));
    // Selecting null clears the selection and sends the last deselect.
    system_->SetSelectedGameObject(nullptr);
    EXPECT_EQ(j, (testsupport::Journal{"a:select", "a:deselect", "c:select", "c:deselect"}));
}

TEST_F(EventSystemTest, QuickSecondClicksCountUpAndThrowingHandlersAreLogged) {
    eng::Image* button = Img(canvas_->GetNode(), "button", {200, 100});
    std::vector<int> counts;
    Record(button->GetNode(), "button")->onEvent = [&](const std::string& e, eng::BaseEventData& d) {
        // The cast is valid for clicks, which carry pointer data. The name has to be checked first
        // because a cancel brings plain event data through the same hook.
        if (e == "click") counts.push_back(static_cast<PointerEventData&>(d).clickCount);
        // The up handler throws on each release, and the click that follows must still be
        // delivered and counted.
        if (e == "up") throw std::runtime_error("boom");
    };
    eng::LogCapture log;
    Input::SetMousePosition(centre_);
    auto click = [&] {
        Input::SetMouseButton(0, true);
        Step();
        Input::SetMouseButton(0, false);
        Step();
    };
    click();
    click();
    // The pause of half a second ends the run of quick clicks, so the count goes 1, 2 and then
    // back to 1.
    Step(0.5);
    click();
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(log.Contains("boom", eng::LogLevel::Error));
}

TEST_F(EventSystemTest, AnythingAHandlerThrowsIsLoggedAndTheNextHandlerOnTheNodeStillHearsTheEvent) {
    Input::SetMousePosition(centre_);
    for (const char* event : {"down", "up", "click"})
        for (const auto& raise : testsupport::kRaises) {
            SCOPED_TRACE(std::string(event) + ", " + raise.name);
            eng::Image* button = Img(canvas_->GetNode(), "button", {200, 100});
            // Added before the second recorder, so it hears the event first and its exception
            // strikes while the other is still waiting. The hook captures the loop variables by
            // reference, which holds because the button is destroyed within the same round.
            Record(button->GetNode(), "first")->onEvent = [&](const std::string& e, eng::BaseEventData&) {
                if (e == event) raise.fn();
            };
            Record(button->GetNode(), "second");
            j.clear();
            // A new capture for each round, so a message logged in an earlier one can't satisfy
            // the check.
            eng::LogCapture log;
            EXPECT_NO_THROW({
                Input::SetMouseButton(0, true);
                Step();
                Input::SetMouseButton(0, false);
                Step();
            });
            // The first recorder writes its entry before throwing, so it proves nothing here; the
            // entry of the second one shows that dispatch went on.
            EXPECT_NE(std::find(j.begin(), j.end(), std::string("second:") + event), j.end());
            EXPECT_TRUE(log.Contains(std::string("UI event handler") + raise.logged, eng::LogLevel::Error));
            eng::DestroyImmediate(button->GetNode());
            Step(1.0);  // the next press is no second click
        }
}

}  // namespace
