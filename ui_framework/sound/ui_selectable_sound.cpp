/*
 * Clicks are forwarded to GameSoundManager, and stay silent without a clip or manager.
 */
#include "ui_framework/sound/ui_selectable_sound.hpp"

#include "ui_framework/sound/game_sound_manager.hpp"

void UISelectableSound::OnPointerClick(eng::PointerEventData&) {
    if (sound && GameSoundManager::instance) GameSoundManager::instance->PlaySound(sound, 1);
}
