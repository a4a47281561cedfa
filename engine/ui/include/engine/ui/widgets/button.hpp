#pragma once
/// Button: a selectable that raises `onClick` when it is clicked with the primary pointer
/// while it is active and interactable.

#include "engine/core/event.hpp"
#include "engine/ui/widgets/selectable.hpp"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    /// Raised on every click that counts.
    Event<> onClick;

    /// A left click: raises `onClick` when the button is active and interactable.
    void OnPointerClick(PointerEventData& eventData) override;
    /// Raises `onClick` as a click would (nothing when inactive or not interactable).
    void Press();
};

}  // namespace eng
