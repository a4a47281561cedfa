/*
 * Turns two stored switches into music fades and a listener volume. Enabling the component loads
 * the switches and applies them; the music starters then go through StartFade, which keeps to one
 * fade at a time, and effects pass the sound switch before reaching SoundTools. Code that changes
 * a switch has to call the apply and save methods itself, as neither calls the other.
 */
#include "ui_framework/sound/game_sound_manager.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/time.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/sound/music_fades.hpp"
#include "ui_framework/sound/sound_tools.hpp"

using namespace music_fades;

eng::Handle<GameSoundManager> GameSoundManager::instance;

void GameSoundManager::OnEnable() {
    instance = this;
    LoadSoundAndMusicSetting();
}

void GameSoundManager::LoadSoundAndMusicSetting() {
    MusicEnable = ReadSwitch("MusicEnable");
    SoundEnable = ReadSwitch("SoundEnable");
    ApplySoundAndMusicSetting();
}

void GameSoundManager::ApplySoundAndMusicSetting() {
    eng::AudioSource* music = musicSource.Get();
    if (!MusicEnable) {
        if (music) {
            music->Stop();
            music->SetVolume(0);
        }
    } else if (GameScreenManager::CurrentScreenType == ScreenType::ScreenHome &&
               (!music || !music->IsPlaying() || music->Volume() <= 0)) {
        StartMainMusic();
    }
    eng::AudioListener::SetVolume(SoundEnable ? 1.0f : 0.0f);
}

void GameSoundManager::SaveSoundAndMusicSetting() {
    eng::Prefs::SetInt("MusicEnable", MusicEnable ? 1 : 0);
    eng::Prefs::SetInt("SoundEnable", SoundEnable ? 1 : 0);
}

void GameSoundManager::MuteAudio() { eng::AudioListener::SetVolume(0); }

// Goes back to the switch rather than to 1, so unmuting cannot turn on sound that the player
// switched off.
void GameSoundManager::UnmuteAudio() { eng::AudioListener::SetVolume(SoundEnable ? 1.0f : 0.0f); }

void GameSoundManager::StartMainMusic() {
    if (MusicEnable) StartFade(kFadeInMain, FadeInMain(kMainFadeSeconds));
}

void GameSoundManager::StartFadeOutMusic() {
    if (MusicEnable) StartFade(kFadeOutMusic, FadeOutMusic(kFadeOutSeconds));
}

void GameSoundManager::StartBattleMusic() {
    if (MusicEnable) StartFade(kFadeInBattle, FadeInBattle(kBattleFadeSeconds));
}

// Two fades at once would both write the source's volume, so all three names are stopped first. A
// new kind of fade needs its name added here, or the next one would run beside it.
void GameSoundManager::StartFade(const char* name, eng::Routine fade) {
    StopRoutine(kFadeInBattle);
    StopRoutine(kFadeInMain);
    StopRoutine(kFadeOutMusic);
    StartRoutine(name, std::move(fade));
}

eng::Routine GameSoundManager::FadeInMain(float t) { return FadeIn(mainClip, kMainVolume, t); }

eng::Routine GameSoundManager::FadeInBattle(float t) { return FadeIn(battleClip, kBattleVolume, t); }

eng::Routine GameSoundManager::FadeIn(std::shared_ptr<eng::AudioClip> clip, float target, float t) {
    // The namespace is required: a plain FadeIn would find this member. With a first frame of 0.02
    // s, the main fade steps by 0.85 * 0.02 / 1 = 0.017, about 50 frames from silence.
    return music_fades::FadeIn(musicSource, std::move(clip), target, t);
}

eng::Routine GameSoundManager::FadeOutMusic(float t) { return music_fades::FadeOut(musicSource, t); }

void GameSoundManager::PlaySound(const std::shared_ptr<eng::AudioClip>& clip, float vol) {
    if (SoundEnable && clip) SoundTools::PlaySound(clip, vol);
}

std::shared_ptr<eng::AudioClip> GameSoundManager::PlaySound(std::string_view path) {
    std::shared_ptr<eng::AudioClip> clip = eng::Resources::Load<eng::AudioClip>(path);
    if (clip) PlaySound(clip, 1);
    // The clip is returned even when the sound switch kept it from playing.
    return clip;
}

void GameSoundManager::PlayCharacterCorrectSound() { PlaySound(characterCorrectSound, 1); }

void GameSoundManager::PlayCharacterIncorrectSound() { PlaySound(characterIncorrectSound, 1); }

void GameSoundManager::PlayUICharacterDragSound() { PlaySound(characterDragSound, 1); }
