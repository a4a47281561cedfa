#pragma once
// PopupExtraLife: the extra-life event's popup.

#include "ui_framework/popups/game_popup_base.hpp"

class PopupExtraLife : public GamePopupBase {
public:
    /// Opens the popup unless one is open.
    static void Create();
};
