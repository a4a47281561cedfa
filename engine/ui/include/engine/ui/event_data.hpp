#pragma once
/// Data carried by UI events: raycast results and the per-pointer state.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"

namespace eng {

class Camera;
class Canvas;
class EventSystem;
class Graphic;
class Node;

/// Which pointer button an event is about (touches are Left).
enum class InputButton { Left = 0, Right = 1, Middle = 2 };

/// One graphic under a screen point.
struct RaycastResult {
    Handle<Node> node;          ///< the node of the graphic hit
    Handle<Graphic> graphic;
    Handle<Canvas> canvas;      ///< the sorting canvas it was drawn with
    Handle<Camera> camera;      ///< the camera of its root canvas (absent for overlay)
    Vec2 screenPosition;
    Vec3 worldPosition;         ///< the hit point on the graphic's plane
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;              ///< draw index; larger is drawn later (on top)

    /// True when something was hit.
    bool IsValid() const { return static_cast<bool>(node); }
    /// The node hit, or null.
    Node* GameObject() const { return node.Get(); }
    /// The event camera (null for an overlay canvas).
    Camera* EventCamera() const;
    /// Clears the result.
    void Clear() { *this = RaycastResult{}; }
};

/// Base of every event's data: a "used" flag and the event system that sent it.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr);
    virtual ~BaseEventData() = default;
    BaseEventData(const BaseEventData&) = default;
    BaseEventData& operator=(const BaseEventData&) = default;

    /// Marks the event as used.
    void Use() noexcept { used_ = true; }
    /// True once some handler used the event.
    bool Used() const noexcept { return used_; }
    /// Clears the used flag.
    void Reset() noexcept { used_ = false; }
    /// The event system that raised the event (may be null for events made by hand).
    EventSystem* GetEventSystem() const;
    /// The currently selected node of that event system, or null.
    Node* SelectedObject() const;

private:
    Handle<EventSystem> system_;
    bool used_ = false;
};

/// One pointer (a finger, or a mouse button) and what it is doing.
///
/// Pointer ids: a touch uses its finger id; the mouse uses -1.
class PointerEventData : public BaseEventData {
public:
    explicit PointerEventData(EventSystem* system = nullptr) : BaseEventData(system) {}

    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vec2 position;       ///< current screen position, pixels, y up
    Vec2 delta;          ///< movement since the last frame
    Vec2 pressPosition;  ///< where the press began
    Vec2 scrollDelta;    ///< wheel movement this frame
    double clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;

    Handle<Node> pointerEnter;     ///< the node the pointer is over
    Handle<Node> pointerPress;     ///< the node that took the press (down or click handler)
    Handle<Node> rawPointerPress;  ///< the node under the press, handler or not
    Handle<Node> pointerDrag;      ///< the node that takes drag events
    Handle<Node> lastPress;        ///< the previous press handler (click counting)
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Handle<Node>> hovered;  ///< nodes that got an enter and no exit yet

    /// The camera of the current raycast (null for overlay).
    Camera* EnterEventCamera() const { return pointerCurrentRaycast.EventCamera(); }
    /// The camera of the press raycast (null for overlay).
    Camera* PressEventCamera() const { return pointerPressRaycast.EventCamera(); }
    /// True when the pointer moved this frame.
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    /// True when the wheel moved this frame.
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0; }
};

}  // namespace eng
