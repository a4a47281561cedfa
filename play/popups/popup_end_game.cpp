#include "play/popups/popup_end_game.hpp"

#include "engine/core/log.hpp"

eng::Handle<PopupEndGame> PopupEndGame::Instance;

void PopupEndGame::Create(bool isWin) {
    (void)isWin;
    NOT_YET_BUILT("PopupEndGame::Create");
}
