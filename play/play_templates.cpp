#include "play/play_templates.hpp"

#include "play/devtools/popup_cheat.hpp"
#include "play/devtools/screen_check.hpp"
#include "play/popups/popup_transition.hpp"
#include "play/puzzle/level_asset.hpp"
#include "play/tutorial/popup_unlock_booter.hpp"
#include "play/tutorial/tutorial_manager.hpp"

void RegisterPlayTemplates() {
    LevelAsset::InstallProvider();
    PopupTransition::RegisterTemplate();
    TutorialManager::RegisterTemplate();
    PopupUnlockBooter::RegisterTemplate();
#if ZG_DEVELOPER_TOOLS
    ScreenCheck::RegisterTemplate();
    PopupCheat::RegisterTemplate();
#endif
}
