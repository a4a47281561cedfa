/*
 * Plays a clip and sets a busy flag that a delayed action clears; Play marks it busy even without
 * a source.
 */
#include "ui_framework/sound/audio_source_life_time.hpp"

#include "ui_framework/helpers/utils.hpp"

void AudioSourceLifeTime::Play(const std::shared_ptr<eng::AudioClip>& clip) {
    if (eng::AudioSource* source = audioSource.Get()) {
        source->SetClip(clip);
        source->Play();
    }
    SetLifeTime(1);
}

void AudioSourceLifeTime::SetLifeTime(float time) {
    lifeTime = time;
    Playing = true;
    // The component may be destroyed before the delay ends, so the action checks a handle.
    eng::Handle<AudioSourceLifeTime> self(this);
    Utils::DoAction(this, [self] {
        if (self) self->Deactive();
    }, lifeTime);
}

void AudioSourceLifeTime::Deactive() { Playing = false; }
