#pragma once
// SoundManager: the studio kit's music and sound switch, beside the game's own GameSoundManager.
//
// It keeps the same int preferences "MusicEnable" and "SoundEnable" (a missing key counts as on).
// Its music starts by itself only on the kit screen manager's "Main" screen. The sound switch is
// read again at every UnmuteAudio and PlaySound: the game's sound manager (when there is one) or
// else the stored preference decides, so a switch turned off in the settings after this manager
// was enabled stays off after an ad unmutes the game.

#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"

namespace Zembra::GUI {

class SoundManager : public eng::Component {
public:
    /// The manager enabled last.
    static eng::Handle<SoundManager> instance;

    eng::Handle<eng::AudioSource> musicSource;
    std::shared_ptr<eng::AudioClip> mainClip;
    std::shared_ptr<eng::AudioClip> battleClip;
    bool MusicEnable = true;
    bool SoundEnable = true;

    /// Reads both switches from the preference store, then applies them.
    void LoadSoundAndMusicSetting();
    /// Writes both switches as 1 or 0.
    void SaveSoundAndMusicSetting();
    /// Music off stops the music; music on starts the main music on the kit's "Main" screen when
    /// it is silent. Then the listener volume becomes 1 with sound on, else 0.
    void ApplySoundAndMusicSetting();
    /// Silences all output (listener volume 0).
    void MuteAudio();
    /// Listener volume 1 when the current sound switch is on, else 0.
    void UnmuteAudio();

    /// Fades the main track in to 0.85 over 1 s (nothing while music is off).
    void StartMainMusic();
    /// Fades the battle track in to 0.75 over 2 s (nothing while music is off).
    void StartBattleMusic();
    /// Fades the music out over 0.5 s (nothing while music is off).
    void StartFadeOutMusic();

    /// Loads the clip at `path` and, when found, plays it at volume 1. Returns it, or null.
    std::shared_ptr<eng::AudioClip> PlaySound(std::string_view path);
    /// Plays `clip` once at `vol` while the current sound switch is on.
    void PlaySound(const std::shared_ptr<eng::AudioClip>& clip, float vol);

    /// The sound switch as it stands now (and stored in `SoundEnable`).
    bool CurrentSoundEnable();

    /// Forgets `instance` (tests).
    static void ResetForTests() { instance = nullptr; }

protected:
    void OnEnable() override;

private:
    void StartFade(const char* name, eng::Routine fade);
};

}  // namespace Zembra::GUI
