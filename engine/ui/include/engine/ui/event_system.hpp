#pragma once
/// The event system: turns touches and the mouse into UI events.
///
/// Once per frame, at FramePhase::BeforeUpdate (before component updates), the current event
/// system reads `Input` and, for every pointer, raycasts its position and sends:
///   - enter / exit as the node under the pointer changes: exit to each node from the old one
///     up to (not including) the common ancestor, then enter to each node from the new one up to
///     it; moving onto nothing exits every hovered node in the order they were entered. Touches
///     enter on press and exit on release, the mouse hovers all the time;
///   - on press: down (bubbling to the nearest handler), initialise-potential-drag to the
///     nearest drag handler; the node that took the down (or else the nearest click handler)
///     becomes the press target; pressing outside the selected node clears the selection;
///   - while held and moving: begin-drag once the pointer is `PixelDragThreshold()` pixels from
///     the press position (at once when a handler turned `useDragThreshold` off), then drag on
///     every move; when the press target is not the drag target (a button in a scroll view),
///     the drag sends it up at once and the press can no longer click;
///   - on release: up to the press target, click when the release is over the same target and
///     no drag happened, end-drag to the drag target;
///   - wheel movement: scroll to the nearest scroll handler under the mouse.
/// Touches are processed in the order `Input` lists them (pointer id = finger id); the mouse's
/// primary button (pointer id -1) only while no touch is down. A touch's pointer data is
/// dropped on release. Handlers may disable or destroy anything, the event system included:
/// processing stops as soon as the event system is no longer active and enabled.
///
/// Raycasts hit graphics with their raycast flag set, on active nodes whose canvas groups let
/// raycasts through and where no mask hides the point, topmost first (see canvas.hpp for the
/// order). The current event system is the first one enabled that is still enabled; the UI
/// attaches itself to the engine when one is enabled (see ui_system.hpp).

#include <map>
#include <vector>

#include "engine/core/transient.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace eng {

class EventSystem : public UIBehaviour {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other) = default;

    /// The current event system, or null.
    static EventSystem* Current();

    /// Distance in pixels a press must move before a drag begins (default 10).
    int PixelDragThreshold() const noexcept { return dragThreshold_; }
    /// Sets the drag threshold (negative values count as 0).
    void SetPixelDragThreshold(int pixels) noexcept { dragThreshold_ = pixels < 0 ? 0 : pixels; }
    /// Two clicks closer than this (unscaled seconds) count as a double click.
    static constexpr double kMultiClickTime = 0.3;

    /// The selected node, or null.
    Node* CurrentSelectedGameObject() const;
    /// Selects `node` (null clears): deselect goes to the old node, select to the new one.
    void SetSelectedGameObject(Node* node);

    /// True when the pointer (a finger id, or -1 for the mouse) is over a UI graphic.
    bool IsPointerOverUI(int pointerId) const;
    /// The state of a pointer, or null when it is not tracked.
    const PointerEventData* GetPointerData(int pointerId) const;
    /// Every raycast target under the screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);

    /// One step of pointer processing (the UI step calls it once per frame).
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PointerEventData& GetPointer(int id, bool& created);
    void ProcessTouches();
    void ProcessMouse();
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, Node* newEnter);
    void DeselectIfSelectionChanged(Node* currentOver, BaseEventData& data);
    void ReleaseAll();
    static bool Alive(const Handle<EventSystem>& self);

    int dragThreshold_ = 10;
    // Pointers and selection; a copy starts with none.
    struct Running {
        std::map<int, PointerEventData> pointers;
        Handle<Node> selected;
        bool selecting = false;
        bool processing = false;
        bool clearPending = false;
    };
    Transient<Running> run_;
};

}  // namespace eng
