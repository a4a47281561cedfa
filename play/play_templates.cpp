/*
 * Runs the start-up registrations of level play in one call: first the provider for level assets,
 * then the screens, popups and tutorial manager, each through its own RegisterTemplate. The
 * developer tools and the login screen are compiled in only when ZG_DEVELOPER_TOOLS is non-zero,
 * so other builds get no template for them from here.
 */
#include "play/play_templates.hpp"

#include "play/devtools/popup_cheat.hpp"
#include "play/devtools/screen_check.hpp"
#include "play/flow/screen_loading.hpp"
#include "play/flow/screen_login.hpp"
#include "play/flow/screen_play.hpp"
#include "play/popups/popup_end_game.hpp"
#include "play/popups/popup_level_mode_in_game.hpp"
#include "play/popups/popup_more_energy.hpp"
#include "play/popups/popup_more_power_up.hpp"
#include "play/popups/popup_out_of_lives.hpp"
#include "play/popups/popup_quit_level.hpp"
#include "play/popups/popup_transition.hpp"
#include "play/puzzle/level_asset.hpp"
#include "play/tutorial/popup_unlock_booter.hpp"
#include "play/tutorial/tutorial_manager.hpp"

void RegisterPlayTemplates() {
    LevelAsset::InstallProvider();
    ScreenPlay::RegisterTemplate();
    PopupTransition::RegisterTemplate();
    PopupLevelModeInGame::RegisterTemplate();
    PopupMoreEnergy::RegisterTemplate();
    PopupMoreHint::RegisterTemplate();
    PopupMoreEraser::RegisterTemplate();
    PopupOutOfLives::RegisterTemplate();
    PopupQuitLevel::RegisterTemplate();
    TutorialManager::RegisterTemplate();
    PopupUnlockBooter::RegisterTemplate();
#if ZG_DEVELOPER_TOOLS
    ScreenCheck::RegisterTemplate();
    PopupCheat::RegisterTemplate();
#endif
    PopupEndGame::RegisterTemplate();
    Zembra::GUI::ScreenLoading::RegisterTemplate();
#if ZG_DEVELOPER_TOOLS
    // Has a guard of its own because the two registrations above it belong to every build.
    Zembra::GUI::Vexton::ScreenLogin::RegisterTemplate();
#endif
}
