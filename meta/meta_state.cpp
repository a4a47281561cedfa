/*
 * Puts the class-wide state of ScreenHome, HomePanel and CacheGameData back through their
 * ResetForTests calls.
 */
#include "meta/meta_state.hpp"

#include "meta/battle_pass/battle_pass.hpp"
#include "play/flow/home_panel.hpp"
#include "play/flow/screen_home.hpp"

void ResetMetaState() {
    ScreenHome::ResetForTests();
    HomePanel::ResetForTests();
    CacheGameData::ResetForTests();
}
