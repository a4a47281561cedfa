#pragma once
// The treasure climb: the tower popup and the join popup.

#include "ui_framework/popups/game_popup_base.hpp"

class PopupTreasureClimb : public GamePopupBase {
public:
    /// Opens the tower through the popup queue unless one exists, then refreshes it.
    static void Create();
};

class PopupJoinTreasureClimb : public GamePopupBase {
public:
    /// Opens the join popup, through the popup queue when `createInQueue`.
    static void Create(bool createInQueue);
};
