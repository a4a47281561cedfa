#pragma once
// PopupWinstreak: the win-streak milestones.

#include "ui_framework/popups/game_popup_base.hpp"

class PopupWinstreak : public GamePopupBase {
public:
    /// Opens the popup unless one is open.
    static void Create();
};
