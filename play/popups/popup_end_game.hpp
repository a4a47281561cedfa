#pragma once
// PopupEndGame: the end-of-level popup, a win or a loss.

#include "engine/scene/object.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupEndGame : public GamePopupBase {
public:
    static eng::Handle<PopupEndGame> Instance;
    static void Create(bool isWin);
};
