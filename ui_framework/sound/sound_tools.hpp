#pragma once
// SoundTools: one-shot sound effects played on the scene's audio listener.
//
// The first play finds the active listener (or adds one to the main camera, or to any camera)
// and a sound source on the listener's node (adding one when there is none), and keeps both.
// Every effect is scaled by the effect volume, the float preference "Sound" (default 1) read
// once. The same clip asked for again within 0.1 s of real time is dropped; the clip is
// recorded as played before the checks for a missing clip or an inaudible volume.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/object.hpp"

namespace eng {
class Component;
class Node;
}  // namespace eng

class SoundTools {
public:
    /// Plays `clip` once at `volume` and pitch 1; returns the source used, or null when nothing played.
    static eng::AudioSource* PlaySound(const std::shared_ptr<eng::AudioClip>& clip, float volume);
    /// Plays `clip` once at `volume` and `pitch`; returns the source used, or null when nothing played.
    static eng::AudioSource* PlaySound(const std::shared_ptr<eng::AudioClip>& clip, float volume, float pitch);

    /// The effect volume: the float preference "Sound" (default 1), read on first use and kept.
    static float soundVolume();

    /// True when the component exists, is enabled and its node is active in the scene.
    static bool GetActive(const eng::Component* component);
    /// True when the node exists and is active in the scene.
    static bool GetActive(const eng::Node* node);

    /// Forgets the kept listener, source, effect volume and last clip (tests; a restart keeps them).
    static void ResetForTests();

private:
    static eng::AudioListener* UsableListener();
    static eng::AudioSource* SourceOn(eng::AudioListener& listener);

    static eng::Handle<eng::AudioListener> mListener;
    static eng::Handle<eng::AudioSource> audioSource;
    static bool mLoaded;
    static float mGlobalVolume;
    static std::weak_ptr<eng::AudioClip> mLastClip;  // identity only; does not keep the clip loaded
    static float mLastTimestamp;
};
