/*
 * Runs the kit's music and effects from the same stored switches as the game's manager. Enabling
 * it loads and applies both; after that only the sound switch is refreshed, through
 * CurrentSoundEnable, while MusicEnable keeps its value until it is loaded or set again. Music
 * requests pass through StartFade, which replaces whichever fade is running.
 */
#include "ui_framework/sound/sound_manager.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "ui_framework/screens/gui_manager.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"
#include "ui_framework/sound/music_fades.hpp"
#include "ui_framework/sound/sound_tools.hpp"

namespace Zembra::GUI {

using namespace music_fades;

eng::Handle<SoundManager> SoundManager::instance;

void SoundManager::OnEnable() {
    instance = this;
    LoadSoundAndMusicSetting();
}

void SoundManager::LoadSoundAndMusicSetting() {
    MusicEnable = ReadSwitch("MusicEnable");
    SoundEnable = ReadSwitch("SoundEnable");
    ApplySoundAndMusicSetting();
}

void SoundManager::SaveSoundAndMusicSetting() {
    eng::Prefs::SetInt("MusicEnable", MusicEnable ? 1 : 0);
    eng::Prefs::SetInt("SoundEnable", SoundEnable ? 1 : 0);
}

// Without a GUIManager in the scene no music starts here, but the listener volume is still set.
void SoundManager::ApplySoundAndMusicSetting() {
    eng::AudioSource* music = musicSource.Get();
    if (!MusicEnable) {
        if (music) {
            music->Stop();
            music->SetVolume(0);
        }
    } else if (GUIManager* gui = GUIManager::Instance(); gui && gui->CurrentScreen == "Main" &&
                                                         (!music || !music->IsPlaying() || music->Volume() <= 0)) {
        StartMainMusic();
    }
    eng::AudioListener::SetVolume(SoundEnable ? 1.0f : 0.0f);
}

// The game manager's live value wins because it may not be saved yet. If this manager loaded 1 and
// the game's switch has since gone off, UnmuteAudio gets false and sets volume 0. Storing the
// answer also means a later save writes the current value.
bool SoundManager::CurrentSoundEnable() {
    if (const GameSoundManager* game = GameSoundManager::instance.GetLive())
        SoundEnable = game->SoundEnable;
    else
        SoundEnable = ReadSwitch("SoundEnable");
    return SoundEnable;
}

void SoundManager::MuteAudio() { eng::AudioListener::SetVolume(0); }

void SoundManager::UnmuteAudio() { eng::AudioListener::SetVolume(CurrentSoundEnable() ? 1.0f : 0.0f); }

void SoundManager::StartMainMusic() {
    if (MusicEnable) StartFade(kFadeInMain, FadeIn(musicSource, mainClip, kMainVolume, kMainFadeSeconds));
}

void SoundManager::StartBattleMusic() {
    if (MusicEnable) StartFade(kFadeInBattle, FadeIn(musicSource, battleClip, kBattleVolume, kBattleFadeSeconds));
}

void SoundManager::StartFadeOutMusic() {
    // The step comes from the volume at the start: from 0.85 with a first frame of 0.02 s it is
    // 0.85 * 0.02 / 0.5 = 0.034, about 25 frames.
    if (MusicEnable) StartFade(kFadeOutMusic, FadeOut(musicSource, kFadeOutSeconds));
}

// Each fade writes the same source's volume, so the old one must stop before the new one starts.
void SoundManager::StartFade(const char* name, eng::Routine fade) {
    StopRoutine(kFadeInBattle);
    StopRoutine(kFadeInMain);
    StopRoutine(kFadeOutMusic);
    StartRoutine(name, std::move(fade));
}

std::shared_ptr<eng::AudioClip> SoundManager::PlaySound(std::string_view path) {
    std::shared_ptr<eng::AudioClip> clip = eng::Resources::Load<eng::AudioClip>(path);
    if (clip) PlaySound(clip, 1);
    return clip;
}

void SoundManager::PlaySound(const std::shared_ptr<eng::AudioClip>& clip, float vol) {
    // Testing the clip first avoids refreshing the switch when there is nothing to play.
    if (clip && CurrentSoundEnable()) SoundTools::PlaySound(clip, vol);
}

}  // namespace Zembra::GUI
