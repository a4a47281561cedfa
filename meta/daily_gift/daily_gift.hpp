#pragma once
// The daily gift: its reset timer and its popup.

#include "ui_framework/popups/game_popup_base.hpp"

class GameTimer {
public:
    /// Starts the reset timer from the stored reset time (when the home screen starts).
    static void OnStart();
};

class PopupDailyGift : public GamePopupBase {
public:
    /// Queues the daily-gift popup.
    static void Create();
};
