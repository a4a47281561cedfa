#include "play/play_state.hpp"

#include "play/flow/game_manager.hpp"
#include "play/flow/level_area_safe.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/flow/screen_play.hpp"
#include "play/popups/popup_end_game.hpp"
#include "play/popups/popup_transition.hpp"
#include "play/puzzle/game_control.hpp"
#include "play/puzzle/level_control.hpp"
#include "play/puzzle/power_up_base.hpp"
#include "play/puzzle/ui_character.hpp"
#include "play/puzzle/ui_character_dragger.hpp"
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
    PopupEndGame::ResetForTests();
}
