#include "play/play_templates.hpp"

#include "play/popups/popup_more_energy.hpp"
#include "play/popups/popup_more_power_up.hpp"
#include "play/popups/popup_out_of_lives.hpp"
#include "play/popups/popup_quit_level.hpp"
#include "play/popups/popup_transition.hpp"
#include "play/puzzle/level_asset.hpp"

void RegisterPlayTemplates() {
    LevelAsset::InstallProvider();
    PopupTransition::RegisterTemplate();
    PopupMoreEnergy::RegisterTemplate();
    PopupMoreHint::RegisterTemplate();
    PopupMoreEraser::RegisterTemplate();
    PopupOutOfLives::RegisterTemplate();
    PopupQuitLevel::RegisterTemplate();
}
