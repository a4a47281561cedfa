/*
 * Shows or hides a screen by switching its whole node on or off.
 */
#include "ui_framework/screens/screen_base.hpp"

#include "engine/scene/node.hpp"

namespace Zembra::GUI {

void ScreenBase::OnActive() { GetNode()->SetActive(true); }

void ScreenBase::OnDeactive() { GetNode()->SetActive(false); }

}  // namespace Zembra::GUI
