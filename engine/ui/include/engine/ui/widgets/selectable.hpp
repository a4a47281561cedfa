#pragma once
/// Selectable: the base of the interactive widgets (buttons, toggles, sliders, scrollbars,
/// drop-downs, input fields).
///
/// A selectable is interactable when its own flag is on and the canvas groups that apply to its
/// node allow interaction (a group with interactable off blocks every selectable below it,
/// unless a nearer group ignores its parent groups; see canvas_group.hpp). The test is made
/// afresh on every call, so it follows group changes at once.
///
/// Visual state: Disabled (not interactable), else Pressed (a left press it took is held),
/// else Selected (it is the event system's selected node), else Highlighted (the pointer is
/// over it), else Normal. With the colour-tint transition the state picks a colour from
/// `colors`; a renderer multiplies `TransitionColor()` into the target graphic. The graphic's
/// own colour is left alone, so game code and tweens keep owning it.
///
/// A left press on an interactable selectable makes it the event system's selected node.
/// `Select()` does the same from code; without an event system the selectable keeps track of
/// the selection on its own, so selecting still sends the select and deselect hooks.

#include "engine/core/math.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace eng {

class Graphic;

/// Colours of the colour-tint transition, one per visual state, and a factor applied to all.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;

    constexpr bool operator==(const ColorBlock&) const noexcept = default;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Selectable() = default;
    Selectable(const Selectable& other) = default;

    /// The selectable's own interactable flag (default true).
    bool Interactable() const noexcept { return interactable_; }
    /// Sets the own interactable flag.
    void SetInteractable(bool value);
    /// The full test: the own flag, and every canvas group that applies allows interaction.
    bool IsInteractable() const;

    /// The transition (default ColorTint).
    Transition GetTransition() const noexcept { return transition_; }
    /// Sets the transition.
    void SetTransition(Transition t) noexcept { transition_ = t; }
    /// The colours of the colour-tint transition.
    const ColorBlock& Colors() const noexcept { return colors_; }
    /// Sets the colours of the colour-tint transition.
    void SetColors(const ColorBlock& c) noexcept { colors_ = c; }
    /// The graphic the transition tints (default: none), or null.
    Graphic* TargetGraphic() const;
    /// Sets the graphic the transition tints.
    void SetTargetGraphic(Graphic* g);

    /// The visual state now.
    SelectionState CurrentSelectionState() const;
    /// The tint for the current state (white when the transition is None).
    Color TransitionColor() const;

    /// Makes this the selected node (of the event system, or of the fallback selection).
    void Select();
    /// True while this is the selected node.
    bool IsSelected() const noexcept { return hasSelection_; }
    /// True while a left press this selectable took is held.
    bool IsPressed() const noexcept { return isPointerDown_; }
    /// True while the pointer is over this selectable.
    bool IsHighlighted() const noexcept { return isPointerInside_; }

    /// A left press: selects an interactable selectable and shows it pressed.
    void OnPointerDown(PointerEventData& eventData) override;
    /// The left press ended.
    void OnPointerUp(PointerEventData& eventData) override;
    /// The pointer came over the selectable (highlighted).
    void OnPointerEnter(PointerEventData& eventData) override;
    /// The pointer left the selectable.
    void OnPointerExit(PointerEventData& eventData) override;
    /// The selectable became the selected node.
    void OnSelect(BaseEventData& eventData) override;
    /// The selectable stopped being the selected node.
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;
    /// Called after the own interactable flag changed.
    virtual void InteractableChanged() {}
    /// True for a primary-pointer event while this selectable is active and interactable.
    bool MayDrag(const PointerEventData& eventData) const;
    /// Gives up the selection when this selectable holds it (the deselect hook runs).
    void ReleaseSelection();

private:
    Handle<Graphic> targetGraphic_;
    ColorBlock colors_;
    Transition transition_ = Transition::ColorTint;
    bool interactable_ = true;
    // Pointer and selection state: a copy starts released, outside and unselected.
    Transient<bool> isPointerDown_;
    Transient<bool> isPointerInside_;
    Transient<bool> hasSelection_;
};

}  // namespace eng
