/*
 * Turns mouse and touch state into events on nodes. Process updates an entry per pointer in
 * run_->pointers, raycasts for the topmost node, then handles press and release, hover and drag in
 * that order, with scrolling last for the mouse. Touches take over from the mouse while they are
 * down. Handlers run in the middle of these steps and may disable or destroy the system, so the
 * steps recheck a handle to it and stop when it is no longer alive.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "canvas_walk.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/time.hpp"
#include "engine/ui/execute_events.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_state.hpp"

namespace eng {

// ---- event data ----

Camera* RaycastResult::EventCamera() const { return camera.Get(); }

BaseEventData::BaseEventData(EventSystem* system) : system_(system) {}

EventSystem* BaseEventData::GetEventSystem() const { return system_.Get(); }

Node* BaseEventData::SelectedObject() const {
    EventSystem* es = system_.Get();
    return es ? es->CurrentSelectedGameObject() : nullptr;
}

// ---- event system ----

namespace {

constexpr int kMousePointerId = -1;

// Compares squared lengths, which needs no square root: with threshold 5, a move of (3, 4) gives
// 25 >= 25 and starts the drag.
bool ShouldStartDrag(Vec2 pressPos, Vec2 currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    return (pressPos - currentPos).SqrMagnitude() >= threshold * threshold;
}

// Finds the nearest ancestor of both, where a node counts as its own ancestor: if b lies inside a,
// the result is a. A null argument or separate trees give null.
Node* CommonRoot(Node* a, Node* b) {
    for (Node* x = a; x; x = x->Parent())
        for (Node* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
    for (auto& h : UI().eventSystems)
        if (EventSystem* es = h.Get(); es && es->IsActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::OnEnable() {
    UISystem::EnsureAttached();
    RegisterHandle(UI().eventSystems, this);
}

void EventSystem::OnDisable() {
    ReleaseAll();
    UnregisterHandle(UI().eventSystems, this);
}

Node* EventSystem::CurrentSelectedGameObject() const { return run_->selected.Get(); }

void EventSystem::SetSelectedGameObject(Node* node) {
    // A handler that changes the selection again would nest one change inside another, so the
    // inner call is logged and dropped.
    if (run_->selecting) {
        Log::Error("EventSystem: SetSelectedGameObject was called while a selection was being changed");
        return;
    }
    if (node == run_->selected.Get()) return;
    run_->selecting = true;
    BaseEventData data(this);
    Handle<EventSystem> self(this);
    // The old node is still the selected one while it handles Deselect; the new one is stored
    // before Select is sent.
    if (Node* old = run_->selected.Get()) ExecuteEvents::Execute(old, data, &ExecuteEvents::Deselect);
    // After destruction run_ must not be touched. A system that is only disabled goes on, to reset
    // its flag.
    if (!self) return;
    if (!Alive(self)) {
        // Turned off by the deselect handler: the old node is deselected and nothing is selected.
        run_->selected = nullptr;
        run_->selecting = false;
        return;
    }
    run_->selected = node;
    if (node) ExecuteEvents::Execute(node, data, &ExecuteEvents::Select);
    if (self) run_->selecting = false;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    auto it = run_->pointers.find(pointerId);
    return it != run_->pointers.end() && static_cast<bool>(it->second.pointerEnter);
}

// The result points into the pointer table and is good only until that entry is erased, so callers
// should not keep it between frames.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = run_->pointers.find(pointerId);
    return it == run_->pointers.end() ? nullptr : &it->second;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
    std::vector<RaycastResult> out;
    ui_detail::RaycastAll(screenPoint, out);
    return out;
}

PointerEventData& EventSystem::GetPointer(int id, bool& created) {
    auto it = run_->pointers.find(id);
    created = it == run_->pointers.end();
    // A new pointer has no earlier position. Callers use created to report a zero delta and not a
    // jump.
    if (created) {
        it = run_->pointers.emplace(id, PointerEventData(this)).first;
        it->second.pointerId = id;
    }
    return it->second;
}

void EventSystem::Process() {
    if (!IsActiveAndEnabled()) return;
    RectTransform::FlushPendingCopies();
    Handle<EventSystem> self(this);
    // While this is set, ReleaseAll puts off its clear, so the PointerEventData references held by
    // the steps below stay valid if a handler disables the system.
    run_->processing = true;
    if (Input::TouchCount() > 0) {
        // The mouse pointer stops while touches are down.
        if (auto it = run_->pointers.find(kMousePointerId); it != run_->pointers.end()) {
            HandlePointerExitAndEnter(it->second, nullptr);
            if (Alive(self)) run_->pointers.erase(kMousePointerId);
        }
        if (Alive(self)) ProcessTouches();
    } else {
        ProcessMouse();
    }
    // Only existence matters here: a system disabled by a handler must still reset processing and
    // do the delayed clear.
    if (!self) return;
    run_->processing = false;
    if (run_->clearPending) {
        run_->clearPending = false;
        run_->pointers.clear();
    }
}

namespace {
void Raycast(PointerEventData& data) {
    std::vector<RaycastResult> hits;
    ui_detail::RaycastAll(data.position, hits);
    // With no hit, an empty result replaces the one from the last frame, so an old target does not
    // linger.
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}
}  // namespace

void EventSystem::ProcessTouches() {
    Handle<EventSystem> self(this);
    const int count = Input::TouchCount();
    for (int i = 0; i < count && Alive(self); ++i) {
        const Touch t = Input::GetTouch(i);
        bool created = false;
        PointerEventData& data = GetPointer(t.fingerId, created);
        data.Reset();
        data.button = InputButton::Left;
        data.delta = created ? Vec2{} : t.position - data.position;
        data.position = t.position;
        data.scrollDelta = {};
        if (t.phase == TouchPhase::Began) data.delta = {};
        Raycast(data);
        const bool pressed = t.phase == TouchPhase::Began;
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPress(data, pressed, released);
        if (!Alive(self)) return;
        if (!released) {
            ProcessMove(data);
            if (!Alive(self)) return;
            ProcessDrag(data);
        } else {
            // ProcessPress has already sent the exits. ProcessMove is skipped on release because
            // it would enter the node again.
            run_->pointers.erase(t.fingerId);
        }
    }
}

void EventSystem::ProcessMouse() {
    Handle<EventSystem> self(this);
    bool created = false;
    PointerEventData& data = GetPointer(kMousePointerId, created);
    data.Reset();
    data.button = InputButton::Left;
    const Vec2 pos = Input::MousePosition();
    data.delta = created ? Vec2{} : pos - data.position;
    data.position = pos;
    data.scrollDelta = Input::MouseScrollDelta();
    Raycast(data);
    ProcessPress(data, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    if (!Alive(self)) return;
    ProcessMove(data);
    if (!Alive(self)) return;
    // On a release frame ProcessPress has cleared pointerDrag, so this sends nothing.
    ProcessDrag(data);
    if (!Alive(self)) return;
    if (data.IsScrolling())
        ExecuteEvents::ExecuteHierarchy(data.pointerCurrentRaycast.GameObject(), data, &ExecuteEvents::Scroll);
}

void EventSystem::DeselectIfSelectionChanged(Node* currentOver, BaseEventData& data) {
    (void)data;
    // A press keeps the selection only if it leads to the node already selected; a press on empty
    // space clears it. Selecting the new node is not done here.
    Node* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOver);
    if (selectHandler != run_->selected.Get()) SetSelectedGameObject(nullptr);
}

// A press and a release in the same frame run both blocks in order, so a quick click is not lost.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    // Every node is held by handle across a handler call: handlers may destroy anything.
    Handle<EventSystem> self(this);
    Handle<Node> over(data.pointerCurrentRaycast.GameObject());
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = {};
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        DeselectIfSelectionChanged(over.Get(), data);
        if (!Alive(self)) return;
        // Hover is brought up to date first, so a node is entered before it gets PointerDown. A
        // new touch depends on this, as it had no hover before.
        if (data.pointerEnter.Get() != over.Get()) {
            HandlePointerExitAndEnter(data, over.Get());
            if (!Alive(self)) return;
        }
        Handle<Node> newPressed(ExecuteEvents::ExecuteHierarchy(over.Get(), data, &ExecuteEvents::PointerDown));
        if (!Alive(self)) return;
        // A node that handles clicks but not PointerDown still becomes the pressed node; without
        // this its click would not be sent on release.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
        const double now = Time::UnscaledTime();
        // Presses on the same node count 1, 2, 3 while each comes less than kMultiClickTime after
        // the one before. If a drag took the last press away, lastPress is null and the count
        // starts again at 1.
        if (newPressed && newPressed.Get() == data.lastPress.Get() && now - data.clickTime < kMultiClickTime)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = newPressed;
        data.rawPointerPress = over;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.Get());
        if (Node* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute(drag, data, &ExecuteEvents::InitializePotentialDrag);
        if (!Alive(self)) return;
    }
    if (released) {
        if (Node* press = data.pointerPress.Get()) ExecuteEvents::Execute(press, data, &ExecuteEvents::PointerUp);
        if (!Alive(self)) return;
        // Looked up at the release position: the click is sent only if this leads to the pressed
        // node, so sliding off it cancels the click.
        Node* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
        Node* press = data.pointerPress.Get();
        if (press && press == clickHandler && data.eligibleForClick)
            ExecuteEvents::Execute(press, data, &ExecuteEvents::PointerClick);
        if (!Alive(self)) return;
        data.eligibleForClick = false;
        // Must be copied before pointerPress is cleared, for the click count of the next press.
        data.lastPress = data.pointerPress;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        // A press that never became a drag has a pointerDrag but got no BeginDrag, so it gets no
        // EndDrag either.
        if (Node* drag = data.pointerDrag.Get(); drag && data.dragging)
            ExecuteEvents::Execute(drag, data, &ExecuteEvents::EndDrag);
        if (!Alive(self)) return;
        data.dragging = false;
        data.pointerDrag = nullptr;
        // A finger leaves everything on release; the mouse stays over what it hovers.
        const bool isTouch = data.pointerId >= 0;
        if (isTouch) {
            HandlePointerExitAndEnter(data, nullptr);
        } else if (data.pointerEnter.Get() != over.Get()) {
            HandlePointerExitAndEnter(data, nullptr);
            if (!Alive(self)) return;
            HandlePointerExitAndEnter(data, over.Get());
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    Node* over = data.pointerCurrentRaycast.GameObject();
    HandlePointerExitAndEnter(data, over);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    Handle<EventSystem> self(this);
    if (!data.IsPointerMoving()) return;
    Node* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging &&
        ShouldStartDrag(data.pressPosition, data.position, static_cast<float>(dragThreshold_), data.useDragThreshold)) {
        ExecuteEvents::Execute(drag, data, &ExecuteEvents::BeginDrag);
        if (!Alive(self)) return;
        // Set after the event, so BeginDrag handlers still see dragging as false.
        data.dragging = true;
    }
    if (!data.dragging) return;
    // A drag on another node takes over the press: a button inside a draggable list gets PointerUp
    // and loses its click. If both are the same node, the press stays and can still end in a
    // click.
    if (Node* press = data.pointerPress.Get(); press && press != data.pointerDrag.Get()) {
        ExecuteEvents::Execute(press, data, &ExecuteEvents::PointerUp);
        if (!Alive(self)) return;
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    if (Node* d = data.pointerDrag.Get()) ExecuteEvents::Execute(d, data, &ExecuteEvents::Drag);
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, Node* newEnter) {
    Handle<EventSystem> self(this);
    Handle<Node> target(newEnter);
    // Moving to or from nothing leaves no shared ancestor to keep, so the whole hovered list is
    // exited. The loop runs on a copy, so changes to data.hovered in a handler cannot upset it.
    if (!newEnter || !data.pointerEnter) {
        auto hovered = data.hovered;
        for (auto& h : hovered)
            if (Node* n = h.Get()) {
                ExecuteEvents::Execute(n, data, &ExecuteEvents::PointerExit);
                if (!Alive(self)) return;
            }
        data.hovered.clear();
        // Tests the handle and not newEnter, because an exit handler may have destroyed the node.
        if (!target) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == target.Get() && data.pointerEnter) return;

    Node* oldEnter = data.pointerEnter.Get();
    // Only nodes below the shared ancestor change: from A/B/C to A/B/D, C gets an exit and D an
    // enter, while A and B get nothing.
    Node* common = CommonRoot(oldEnter, target.Get());
    if (oldEnter) {
        // Gathered before the handlers run, so moving or destroying nodes in one cannot change
        // which nodes are visited next.
        std::vector<Handle<Node>> chain;
        for (Node* n = oldEnter; n && n != common; n = n->Parent()) chain.emplace_back(n);
        for (auto& h : chain) {
            if (Node* n = h.Get()) ExecuteEvents::Execute(n, data, &ExecuteEvents::PointerExit);
            if (!Alive(self)) return;
            std::erase_if(data.hovered, [&](const Handle<Node>& x) { return x.Get() == h.Get() || !x; });
        }
    }
    // Exit handlers above still saw the old node here; enter handlers see the new one.
    data.pointerEnter = target;
    if (Node* t = target.Get()) {
        std::vector<Handle<Node>> chain;
        for (Node* n = t; n && n != common; n = n->Parent()) chain.emplace_back(n);
        for (auto& h : chain) {
            Node* n = h.Get();
            if (!n) continue;
            ExecuteEvents::Execute(n, data, &ExecuteEvents::PointerEnter);
            if (!Alive(self)) return;
            data.hovered.push_back(h);
        }
    }
}

void EventSystem::ReleaseAll() {
    // Drops every pointer without sending events: a disabled event system says nothing more.
    // While pointers are being processed the drop waits until the step ends.
    if (run_->processing)
        run_->clearPending = true;
    else
        run_->pointers.clear();
}

// Stricter than testing the handle alone: a system that exists but is disabled also fails, which
// ends the events of the current step.
bool EventSystem::Alive(const Handle<EventSystem>& self) {
    EventSystem* es = self.Get();
    return es && es->IsActiveAndEnabled();
}

}  // namespace eng
