/*
 * Sorts each press into a pull, a scroll or neither. OnPointerDown resets the state, then Update's
 * hold timer and OnDrag's distance test compete to decide; the first to set a direction flag
 * settles it until release. Pulls are announced through the events, while scrolls travel up the
 * parent chain.
 */
#include "play/puzzle/ui_character_dragger.hpp"

#include "engine/core/mathf.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/time.hpp"
#include "engine/ui/execute_events.hpp"

bool UICharacterDragger::BlockInteractive = false;

// Starts above this node, whose own component handles the same drag events and could receive them
// again.
eng::Node* UICharacterDragger::ParentChain() const { return GetNode()->Parent(); }

void UICharacterDragger::SendCancel(eng::PointerEventData& eventData) {
    eng::ExecuteEvents::ExecuteHierarchy<eng::ICancelHandler>(ParentChain(), eventData, &eng::ExecuteEvents::Cancel);
}

void UICharacterDragger::Pull() {
    // Set before the event fires; both deciders test it, so a press pulls once.
    isVerticalDrag = true;
    OnBeginDragEvent.Invoke();
}

void UICharacterDragger::OnPointerDown(eng::PointerEventData& eventData) {
    if (BlockInteractive) return SendCancel(eventData);
    holdTime = 0;
    isHolding = true;
    isHorizontalDrag = false;
    isVerticalDrag = false;
    startDragPosition = eventData.position;
    dragDelta = eng::Vec2{};
}

void UICharacterDragger::Update() {
    if (!isHolding || isHorizontalDrag || isVerticalDrag) return;
    holdTime += eng::Time::DeltaTimeF();
    // Uses the offset from the last OnDrag. A finger 20 pixels down blocks the pull, but the timer
    // keeps running, so returning within the threshold pulls at once.
    if (holdTime >= holdThreshold && eng::Mathf::Abs(dragDelta.x) <= dragThreshold &&
        eng::Mathf::Abs(dragDelta.y) <= dragThreshold)
        Pull();
}

void UICharacterDragger::OnBeginDrag(eng::PointerEventData& eventData) {
    if (BlockInteractive) return SendCancel(eventData);
    // Forwarded before the direction is known, so the parent is ready if the drag turns out to be
    // a scroll.
    eng::ExecuteEvents::ExecuteHierarchy<eng::IBeginDragHandler>(ParentChain(), eventData, &eng::ExecuteEvents::BeginDrag);
}

void UICharacterDragger::OnEndDrag(eng::PointerEventData& eventData) {
    if (BlockInteractive) return SendCancel(eventData);
    eng::ExecuteEvents::ExecuteHierarchy<eng::IEndDragHandler>(ParentChain(), eventData, &eng::ExecuteEvents::EndDrag);
}

void UICharacterDragger::OnDrag(eng::PointerEventData& eventData) {
    if (BlockInteractive) return SendCancel(eventData);
    dragDelta = eventData.position - startDragPosition;
    auto passOn = [&] {
        eng::ExecuteEvents::ExecuteHierarchy<eng::IDragHandler>(ParentChain(), eventData, &eng::ExecuteEvents::Drag);
    };
    if (isHorizontalDrag) return passOn();
    if (!isVerticalDrag && (eng::Mathf::Abs(dragDelta.x) > dragThreshold || eng::Mathf::Abs(dragDelta.y) > dragThreshold)) {
        // (15, 12) scrolls and (12, 15) pulls; a tie such as (12, 12) also pulls.
        if (eng::Mathf::Abs(dragDelta.x) > eng::Mathf::Abs(dragDelta.y)) {
            isHorizontalDrag = true;
            return passOn();
        }
        if (dragDelta.y > dragThreshold) Pull();
    }
    if (isVerticalDrag) {
        OnDragEvent.Invoke();
        // The parent already got the drag's beginning, so it is told to cancel.
        SendCancel(eventData);
    }
}

void UICharacterDragger::OnPointerUp(eng::PointerEventData& eventData) {
    if (BlockInteractive) return SendCancel(eventData);
    isHorizontalDrag = false;
    isVerticalDrag = false;
    isHolding = false;
    // Also fires after a tap or a scroll, so listeners must accept a release without a pull.
    OnPointerUpEvent.Invoke();
}
