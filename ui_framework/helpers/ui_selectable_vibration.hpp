#pragma once
// UISelectableVibration: a short vibration when its UI element is clicked.

#include "engine/scene/component.hpp"
#include "engine/ui/event_handlers.hpp"

class UISelectableVibration : public eng::Component, public eng::IPointerClickHandler {
public:
    /// Gives the 15 ms tap feedback (Utils::UISelectableVibration).
    void OnPointerClick(eng::PointerEventData& eventData) override;
};
