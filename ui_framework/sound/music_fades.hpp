#pragma once
// Music fades shared by the sound managers: routines that bring a music source's volume in or
// out by a step fixed from the real duration of the fade's first frame (never taken below 1 ms,
// so a first frame that reports no time cannot stall a fade). A fade therefore lasts a fixed
// number of frames, about its time over the first frame's time.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"

namespace music_fades {

/// The music of both sound managers: target volumes, fade times and the fade routines' names.
constexpr float kMainVolume = 0.85f;
constexpr float kBattleVolume = 0.75f;
constexpr float kMainFadeSeconds = 1;
constexpr float kBattleFadeSeconds = 2;
constexpr float kFadeOutSeconds = 0.5f;
constexpr const char* kFadeInMain = "FadeInMain";
constexpr const char* kFadeInBattle = "FadeInBattle";
constexpr const char* kFadeOutMusic = "FadeOutMusic";

/// A sound switch ("MusicEnable", "SoundEnable") as the preferences hold it: on unless set to 0.
bool ReadSwitch(const char* key);

/// Sets `clip` on the source, starts it when it is not playing and raises the volume to
/// `target` over `t` seconds; ends at `target`.
eng::Routine FadeIn(eng::Handle<eng::AudioSource> source, std::shared_ptr<eng::AudioClip> clip, float target, float t);
/// Lowers the volume to 0 over `t` seconds, then stops the source.
eng::Routine FadeOut(eng::Handle<eng::AudioSource> source, float t);

}  // namespace music_fades
