#pragma once
// AudioSourceLifeTime: a sound source that reports itself busy for a while after it plays.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class AudioSourceLifeTime : public eng::Component {
public:
    eng::Handle<eng::AudioSource> audioSource;
    float lifeTime = 0;
    bool Playing = false;

    /// Puts `clip` on the source, plays it and stays busy for 1 s.
    void Play(const std::shared_ptr<eng::AudioClip>& clip);
    /// Marks the source busy and schedules Deactive() after `lifeTime` seconds of scaled time.
    void SetLifeTime(float lifeTime);
    /// Marks the source free.
    void Deactive();
};
