/*
 * Forwards a click on the element to the shared tap feedback.
 */
#include "ui_framework/helpers/ui_selectable_vibration.hpp"

#include "ui_framework/helpers/utils.hpp"

void UISelectableVibration::OnPointerClick(eng::PointerEventData&) { Utils::UISelectableVibration(); }
