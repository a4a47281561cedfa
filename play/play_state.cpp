/*
 * Clears static state left behind by level play, so that one test does not affect the next. The
 * classes drop their own state through ResetForTests, called here one after another; LevelControl
 * is the exception, as its instance handle is set to null directly. A class of this subsystem that
 * gains static state needs its own line here, or its old values carry over into later tests.
 */
#include "play/play_state.hpp"

#include "play/flow/game_manager.hpp"
#include "play/flow/level_area_safe.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/flow/screen_play.hpp"
#include "play/popups/popup_level_mode_in_game.hpp"
#include "play/popups/play_popup_hooks.hpp"
#include "play/popups/popup_more_energy.hpp"
#include "play/popups/popup_more_power_up.hpp"
#include "play/popups/popup_out_of_lives.hpp"
#include "play/popups/popup_quit_level.hpp"
#include "play/popups/popup_transition.hpp"
#include "play/popups/quit_level_group.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/puzzle/level_control.hpp"
#include "play/puzzle/power_up_base.hpp"
#include "play/puzzle/ui_character.hpp"
#include "play/puzzle/ui_character_dragger.hpp"
#include "play/tutorial/popup_unlock_booter.hpp"
#include "play/tutorial/tutorial_manager.hpp"
#include "ui_framework/helpers/camera_fit_and_drag.hpp"

void ResetPlayState() {
    GameManager::ResetForTests();
    ScreenPlay::ResetForTests();
    GameControl::ResetForTests();
    LevelControl::LevelControlInstance = nullptr;
    PowerUpBase::ResetForTests();
    UICharacter::ResetForTests();
    UICharacterDragger::ResetForTests();
    TutorialManager::ResetForTests();
    play::LevelAreaSafe::ResetForTests();
    SmoothObjectDrag::ResetForTests();
    PlayAnalytics::ResetForTests();
    PopupTransition::ResetForTests();
    PopupLevelModeInGame::ResetForTests();
    PopupMoreEnergy::ResetForTests();
    PopupMoreHint::ResetForTests();
    PopupMoreEraser::ResetForTests();
    PopupOutOfLives::ResetForTests();
    PopupQuitLevel::ResetForTests();
    QuitLevelGroup::ResetForTests();
    // Empties the installed hooks too, so a test that needs them has to install them after this
    // call.
    PlayPopupHooks::ResetForTests();
}
