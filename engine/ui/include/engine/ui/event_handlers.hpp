#pragma once
/// Interfaces a component implements to receive UI events.
///
/// A component derives from the interfaces it handles:
///
///     class Card : public eng::Component, public eng::IBeginDragHandler, public eng::IDragHandler { ... };
///
/// Events go to every active, enabled component on the target node that implements the
/// interface (see execute_events.hpp).

namespace eng {

class BaseEventData;
class PointerEventData;

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    /// The pointer came over this node or one of its children.
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    /// The pointer left this node and its children.
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// A press began over this node.
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// The press this node took ended (wherever the pointer is).
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Press and release on this node without a drag in between.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    /// A press began over a draggable node; a drag may follow.
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// The pointer moved past the drag threshold.
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// The pointer moved during a drag.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// The drag ended.
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    /// The wheel moved over this node.
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    /// Whatever this node was doing for the pointer should stop.
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    /// This node became the event system's selected node.
    virtual void OnSelect(BaseEventData& eventData) = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    /// This node stopped being the selected node.
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

}  // namespace eng
