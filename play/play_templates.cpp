#include "play/play_templates.hpp"

#include "play/flow/screen_loading.hpp"
#include "play/flow/screen_login.hpp"
#include "play/popups/popup_transition.hpp"
#include "play/puzzle/level_asset.hpp"

void RegisterPlayTemplates() {
    LevelAsset::InstallProvider();
    PopupTransition::RegisterTemplate();
    Zembra::GUI::ScreenLoading::RegisterTemplate();
#if ZG_DEVELOPER_TOOLS
    Zembra::GUI::Vexton::ScreenLogin::RegisterTemplate();
#endif
}
