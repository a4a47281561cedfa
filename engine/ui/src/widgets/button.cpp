/*
 * Invokes the click listeners on a left click or a direct Press, as long as the button is active
 * and interactable.
 */
#include "engine/ui/widgets/button.hpp"

#include "engine/scene/node.hpp"
#include "engine/ui/event_data.hpp"

namespace eng {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace eng
