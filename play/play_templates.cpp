#include "play/play_templates.hpp"

#include "play/popups/popup_end_game.hpp"
#include "play/popups/popup_transition.hpp"
#include "play/puzzle/level_asset.hpp"

void RegisterPlayTemplates() {
    LevelAsset::InstallProvider();
    PopupTransition::RegisterTemplate();
    PopupEndGame::RegisterTemplate();
}
