#include "ui_framework/screens/game_screen_manager.hpp"

ScreenType GameScreenManager::CurrentScreenType = ScreenType::ScreenLoading;
