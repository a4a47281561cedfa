#pragma once
// UICharacterDragger: the pointer filter on each card. A still press of holdThreshold seconds or
// an upward move of more than dragThreshold pixels pulls the card; a sideways move scrolls the
// strip (the drag goes on to the parent chain) and can no longer pull until release; a downward
// move does nothing. While BlockInteractive is set every event becomes a cancel sent to the
// parent chain.

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/event_handlers.hpp"

class UICharacterDragger : public eng::Component,
                           public eng::IPointerDownHandler,
                           public eng::IPointerUpHandler,
                           public eng::IBeginDragHandler,
                           public eng::IDragHandler,
                           public eng::IEndDragHandler {
public:
    eng::Event<> OnBeginDragEvent;
    eng::Event<> OnDragEvent;
    eng::Event<> OnPointerUpEvent;
    /// Set while the eraser is active.
    static bool BlockInteractive;
    bool isHolding = false;
    float holdTime = 0;
    float holdThreshold = 0.25f;
    bool isHorizontalDrag = false;
    bool isVerticalDrag = false;
    eng::Vec2 startDragPosition;
    float dragThreshold = 10;
    eng::Vec2 dragDelta;

    void OnPointerDown(eng::PointerEventData& eventData) override;
    void OnPointerUp(eng::PointerEventData& eventData) override;
    void OnBeginDrag(eng::PointerEventData& eventData) override;
    void OnDrag(eng::PointerEventData& eventData) override;
    void OnEndDrag(eng::PointerEventData& eventData) override;

    static void ResetForTests() { BlockInteractive = false; }

protected:
    void Update() override;

private:
    /// The parent chain: the nearest ancestor that handles the event.
    eng::Node* ParentChain() const;
    void SendCancel(eng::PointerEventData& eventData);
    void Pull();
};
