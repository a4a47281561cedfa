#include "play/play_templates.hpp"

#include "play/flow/screen_play.hpp"
#include "play/popups/popup_level_mode_in_game.hpp"
#include "play/popups/popup_transition.hpp"
#include "play/puzzle/level_asset.hpp"

void RegisterPlayTemplates() {
    LevelAsset::InstallProvider();
    ScreenPlay::RegisterTemplate();
    PopupTransition::RegisterTemplate();
    PopupLevelModeInGame::RegisterTemplate();
}
