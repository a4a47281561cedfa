#pragma once
// TweenVolume: fades the audio source on its object. The source is enabled only while its
// volume is above 0.01 (so a fade to silence also stops it). Without a source the tweener logs
// "TweenVolume needs an AudioSource to work with" and disables itself.

#include "engine/audio/audio_source.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "ui_framework/effects/tweeners/value_tweener.hpp"

class TweenVolume : public ValueTweener<TweenVolume, float> {
public:
    /// A tweener with the default start and end values.
    TweenVolume() : ValueTweener(1, 1) {}
    /// Copies the settings; the copy finds its own source.
    TweenVolume(const TweenVolume& other) = default;

    /// The audio source on the object; when there is none: logs, disables the tweener, null.
    eng::AudioSource* audioSource();
    /// The source's volume (0 without a source).
    float Value();
    /// Sets the source's volume.
    void SetValue(float v);

    /// Fades the source on `go` from its current volume to `targetVolume` over `seconds`.
    static TweenVolume* Begin(eng::Node* go, float seconds, float targetVolume) {
        return BeginFromCurrent(go, seconds, targetVolume);
    }

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    eng::Transient<eng::Handle<eng::AudioSource>> source_;  // found on the first use; a copy finds its own
};
