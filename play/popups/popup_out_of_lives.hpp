#pragma once
// PopupOutOfLives: offered when the last heart of a level breaks: play on, or give the level up.

#include "engine/scene/object.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupOutOfLives : public GamePopupBase {
public:
    static eng::Handle<PopupOutOfLives> Instance;
    static void Create();
};
