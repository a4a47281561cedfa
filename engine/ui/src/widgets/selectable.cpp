/*
 * Tracks pointer and selection flags for a widget and derives from them one visual state and its
 * tint. Selection goes through the current event system when there is one; otherwise a single
 * handle shared by all selectables in this file's fallback path holds it, and the select and
 * deselect hooks are called directly. Those hooks may run foreign code, so the shared handle is
 * updated before they are called and object lifetime is checked afterwards.
 */
#include "engine/ui/widgets/selectable.hpp"

#include "engine/scene/node.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"

namespace eng {

namespace {
// The selection kept when no event system exists.
Handle<Selectable>& FallbackSelection() {
    static Handle<Selectable> selected;
    return selected;
}

Color Scaled(const Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a * factor}; }
}  // namespace

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    InteractableChanged();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(GetNode()); }

Graphic* Selectable::TargetGraphic() const { return targetGraphic_.Get(); }

void Selectable::SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

// The order of the tests is the priority. A left press normally selects as well, so Pressed must
// come before Selected to be seen, and a selected widget under the pointer reports Selected, not
// Highlighted.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::TransitionColor() const {
    if (transition_ != Transition::ColorTint) return Color::White();
    switch (CurrentSelectionState()) {
        case SelectionState::Highlighted: return Scaled(colors_.highlightedColor, colors_.colorMultiplier);
        case SelectionState::Pressed: return Scaled(colors_.pressedColor, colors_.colorMultiplier);
        case SelectionState::Selected: return Scaled(colors_.selectedColor, colors_.colorMultiplier);
        case SelectionState::Disabled: return Scaled(colors_.disabledColor, colors_.colorMultiplier);
        case SelectionState::Normal: break;
    }
    return Scaled(colors_.normalColor, colors_.colorMultiplier);
}

void Selectable::Select() {
    if (EventSystem* system = EventSystem::Current()) {
        system->SetSelectedGameObject(GetNode());
        return;
    }
    Handle<Selectable>& fallback = FallbackSelection();
    if (fallback.Get() == this) return;
    // A copy, because fallback refers to the shared handle that the next line overwrites.
    Handle<Selectable> previous = fallback;
    fallback = this;
    BaseEventData data;
    if (Selectable* old = previous.Get(); old && old->IsActive()) old->OnDeselect(data);
    // The old selection's OnDeselect may have selected something else or destroyed this object; in
    // either case the handle no longer yields this, and OnSelect must not run.
    if (fallback.Get() == this && IsActive()) OnSelect(data);
}

bool Selectable::MayDrag(const PointerEventData& eventData) const {
    return IsActive() && IsInteractable() && eventData.button == InputButton::Left;
}

void Selectable::ReleaseSelection() {
    if (EventSystem* system = EventSystem::Current()) {
        if (system->CurrentSelectedGameObject() == GetNode()) system->SetSelectedGameObject(nullptr);
        return;
    }
    if (FallbackSelection().Get() != this) return;
    // Cleared before the hook, so a selection made inside OnDeselect is not wiped out afterwards.
    FallbackSelection().Reset();
    BaseEventData data;
    OnDeselect(data);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Handle<Selectable> self(this);
    if (IsInteractable()) Select();  // the select hooks may destroy this selectable
    // Set even when not interactable; CurrentSelectionState tests for Disabled first, so the press
    // shows only if the widget becomes interactable while held.
    if (self) isPointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Releasing another button while the left one is held doesn't end the press.
    if (eventData.button != InputButton::Left) return;
    isPointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { isPointerInside_ = true; }

void Selectable::OnPointerExit(PointerEventData&) { isPointerInside_ = false; }

void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }

void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

// Drops the flags and the fallback selection without calling OnDeselect.
void Selectable::OnDisable() {
    isPointerDown_ = false;
    isPointerInside_ = false;
    hasSelection_ = false;
    if (FallbackSelection().Get() == this) FallbackSelection().Reset();
}

void Selectable::OnDestroy() {
    if (FallbackSelection().Get() == this) FallbackSelection().Reset();
}

}  // namespace eng
