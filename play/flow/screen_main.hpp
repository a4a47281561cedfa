#pragma once
// ScreenMain: a screen of the framework that no screen type names and the game never opens.

#include "ui_framework/screens/screen_base.hpp"

namespace Zembra::GUI {

class ScreenMain : public ScreenBase {};

}  // namespace Zembra::GUI
