#include "ui_framework/sound/game_sound_manager.hpp"

#include <algorithm>

#include "engine/audio/audio_listener.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/time.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/sound/sound_tools.hpp"

namespace {

constexpr float kMainVolume = 0.85f;
constexpr float kBattleVolume = 0.75f;
constexpr float kMainFadeSeconds = 1;
constexpr float kFadeOutSeconds = 0.5f;
constexpr float kBattleFadeSeconds = 2;
// The fade step comes from the real duration of the fade's first frame. That duration is never
// taken below 1 ms, so a first frame that reports (almost) no time cannot stall a fade.
constexpr double kMinFadeFrameSeconds = 0.001;

constexpr const char* kFadeInMain = "FadeInMain";
constexpr const char* kFadeInBattle = "FadeInBattle";
constexpr const char* kFadeOutMusic = "FadeOutMusic";

bool ReadSwitch(const char* key) { return eng::Prefs::GetInt(key, 1) == 1; }

/// The volume change per frame that covers `amount` in `t` seconds at this frame's real rate.
float FadeStep(float amount, float t) {
    if (t <= 0) return amount;
    double dt = std::max(eng::Time::UnscaledDeltaTime(), kMinFadeFrameSeconds);
    return static_cast<float>(amount * dt / t);
}

}  // namespace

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

void GameSoundManager::StartFade(const char* name, eng::Routine fade) {
    StopRoutine(kFadeInBattle);
    StopRoutine(kFadeInMain);
    StopRoutine(kFadeOutMusic);
    StartRoutine(name, std::move(fade));
}

eng::Routine GameSoundManager::FadeInMain(float t) { return FadeIn(mainClip, kMainVolume, t); }

eng::Routine GameSoundManager::FadeInBattle(float t) { return FadeIn(battleClip, kBattleVolume, t); }

eng::Routine GameSoundManager::FadeIn(std::shared_ptr<eng::AudioClip> clip, float target, float t) {
    eng::AudioSource* music = musicSource.Get();
    if (!music) co_return;
    music->SetClip(std::move(clip));
    const float step = FadeStep(target, t);
    if (!music->IsPlaying()) music->Play();
    // The fade starts from the current volume, which may overshoot before it snaps to the target.
    while ((music = musicSource.Get()) && music->Volume() < target) {
        music->SetVolume(music->Volume() + step);
        co_await eng::NextFrame();
    }
    if (music) music->SetVolume(target);
}

eng::Routine GameSoundManager::FadeOutMusic(float t) {
    eng::AudioSource* music = musicSource.Get();
    if (!music) co_return;
    const float step = FadeStep(music->Volume(), t);
    while ((music = musicSource.Get()) && music->Volume() > 0) {
        music->SetVolume(music->Volume() - step);
        co_await eng::NextFrame();
    }
    if (music) {
        music->Stop();
        music->SetVolume(0);
    }
}

void GameSoundManager::PlaySound(const std::shared_ptr<eng::AudioClip>& clip, float vol) {
    if (SoundEnable && clip) SoundTools::PlaySound(clip, vol);
}

std::shared_ptr<eng::AudioClip> GameSoundManager::PlaySound(std::string_view path) {
    std::shared_ptr<eng::AudioClip> clip = eng::Resources::Load<eng::AudioClip>(path);
    if (clip) PlaySound(clip, 1);
    return clip;
}

void GameSoundManager::PlayCharacterCorrectSound() { PlaySound(characterCorrectSound, 1); }

void GameSoundManager::PlayCharacterIncorrectSound() { PlaySound(characterIncorrectSound, 1); }

void GameSoundManager::PlayUICharacterDragSound() { PlaySound(characterDragSound, 1); }
