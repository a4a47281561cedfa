#pragma once
// GameSoundManager: the game's music and sound effects.
//
// Two switches, music and sound, kept as the int preferences "MusicEnable" and "SoundEnable"
// (a missing key counts as on; only the value 1 means on). One music source plays one track at
// a time; the track fades in and out through named routines on this component ("FadeInMain",
// "FadeInBattle", "FadeOutMusic"), of which at most one runs. The fades run on real time, so
// they go on while the game is paused. The sound switch drives the global listener volume, so
// turning sound off silences the music too. Effects go through SoundTools.

#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"

class GameSoundManager : public eng::Component {
public:
    /// The manager that was enabled last.
    static eng::Handle<GameSoundManager> instance;

    eng::Handle<eng::AudioSource> musicSource;
    std::shared_ptr<eng::AudioClip> mainClip;
    std::shared_ptr<eng::AudioClip> battleClip;
    bool MusicEnable = true;
    bool SoundEnable = true;
    std::shared_ptr<eng::AudioClip> characterCorrectSound;
    std::shared_ptr<eng::AudioClip> characterIncorrectSound;
    std::shared_ptr<eng::AudioClip> characterDragSound;

    /// Reads both switches from the preference store, then applies them.
    void LoadSoundAndMusicSetting();
    /// Music off stops the music; music on starts the main music on the home screen when it is
    /// silent. Then the listener volume becomes 1 with sound on, 0 with sound off.
    void ApplySoundAndMusicSetting();
    /// Writes both switches as 1 or 0.
    void SaveSoundAndMusicSetting();
    /// Silences all output (listener volume 0).
    void MuteAudio();
    /// Restores the listener volume from the sound switch.
    void UnmuteAudio();

    /// Fades the main track in to 0.85 over 1 s (nothing while music is off).
    void StartMainMusic();
    /// Fades the music out over 0.5 s and stops it (nothing while music is off).
    void StartFadeOutMusic();
    /// Fades the battle track in to 0.75 over 2 s (nothing while music is off).
    void StartBattleMusic();

    /// Plays `clip` once at `vol` while sound is on.
    void PlaySound(const std::shared_ptr<eng::AudioClip>& clip, float vol = 1);
    /// Loads the clip at `path`; when it is a sound clip, plays it at volume 1. Returns it, or null.
    std::shared_ptr<eng::AudioClip> PlaySound(std::string_view path);
    /// Plays the effect of a card dropped on its own seat, at volume 1.
    void PlayCharacterCorrectSound();
    /// Plays the effect of a card dropped on a wrong seat, at volume 1.
    void PlayCharacterIncorrectSound();
    /// Plays the effect of a card picked up, at volume 1.
    void PlayUICharacterDragSound();

    /// The routine "FadeInMain": the main track in to 0.85 over `t` seconds of real time.
    eng::Routine FadeInMain(float t);
    /// The routine "FadeInBattle": the battle track in to 0.75 over `t` seconds of real time.
    eng::Routine FadeInBattle(float t);
    /// The routine "FadeOutMusic": the music out over `t` seconds of real time, then stopped.
    eng::Routine FadeOutMusic(float t);

protected:
    void OnEnable() override;

private:
    /// Stops the running fade (if any) and starts `name`.
    void StartFade(const char* name, eng::Routine fade);
    eng::Routine FadeIn(std::shared_ptr<eng::AudioClip> clip, float target, float t);
};
