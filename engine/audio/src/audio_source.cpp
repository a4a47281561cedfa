/*
 * Tracks playback by clock arithmetic, without asking the device: the position is played_ plus the
 * real time since resumedAt_, scaled by |pitch|. Play, Pause, UnPause and SetPitch keep those two
 * values in step. Nothing runs when a clip ends; IsPlaying finds out by comparing position and
 * length, so playing_ stays true after a natural end until Stop clears it.
 */
#include "engine/audio/audio_source.hpp"

#include <cmath>

#include "audio_state.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/time.hpp"

namespace eng {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Must come before the assignment: the Stop event has to carry the old clip, and Stop reads
    // its length through IsPlaying.
    if (playing_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    const float v = Mathf::Clamp01(volume);
    if (v == volume_) return;
    volume_ = v;
    if (IsPlaying()) Report(AudioEventKind::Volume, clip_, EffectiveVolume());
}

void AudioSource::SetPitch(float pitch) {
    if (playing_ && !paused_) {  // keep the position continuous across the change
        // Banks the time at the old pitch before pitch_ changes. After 2 s at pitch 1, switching
        // to 2 stores 2, and one second later the position is 4; otherwise all 3 s would be
        // doubled to 6.
        played_ = Position();
        resumedAt_ = eng::Time::RealtimeSinceStartup();
    }
    pitch_ = Mathf::Clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::SetPriority(int priority) { priority_ = Mathf::Clamp(priority, 0, 256); }

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (IsPlaying()) Report(AudioEventKind::Volume, clip_, EffectiveVolume());
}

float AudioSource::EffectiveVolume() const { return mute_ ? 0.0f : volume_ * AudioListener::Volume(); }

void AudioSource::Play() {
    const std::string who = GetNode() ? GetNode()->Name() : std::string();
    if (!clip_) {
        Log::Warning("AudioSource::Play on '" + who + "': no clip");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource::Play on '" + who + "': the source is disabled or its node inactive");
        return;
    }
    playing_ = true;
    paused_ = false;
    played_ = 0;
    resumedAt_ = eng::Time::RealtimeSinceStartup();
    Report(AudioEventKind::Play, clip_, EffectiveVolume());
}

void AudioSource::Stop() {
    // Read before the flags are cleared. A clip that has already run out gives false, so it sends
    // no Stop event.
    const bool was = IsPlaying() || IsPaused();
    playing_ = paused_ = false;
    played_ = 0;
    if (was) Report(AudioEventKind::Stop, clip_, EffectiveVolume());
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    // Taken before paused_ is set, because Position() then returns played_ as it stands.
    played_ = Position();
    paused_ = true;
    Report(AudioEventKind::Pause, clip_, EffectiveVolume());
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // Restarts the clock so that the time spent paused is not counted.
    resumedAt_ = eng::Time::RealtimeSinceStartup();
    Report(AudioEventKind::UnPause, clip_, EffectiveVolume());
}

double AudioSource::Position() const {
    if (!playing_) return 0;
    if (paused_) return played_;
    return played_ + (eng::Time::RealtimeSinceStartup() - resumedAt_) * std::fabs(pitch_);
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || paused_) return false;
    // clip_ is set whenever playing_ is: Play refuses to start without a clip and SetClip stops
    // before swapping. Without looping, a clip of length 0 is never playing.
    return loop_ || Position() < clip_->Length();
}

double AudioSource::Time() const {
    const double p = Position();
    const double len = clip_ ? clip_->Length() : 0;
    if (len <= 0) return 0;
    // At position 2.5 in a 2 s clip, looping gives 0.5 and a single play gives 2.
    return loop_ ? std::fmod(p, len) : std::min(p, len);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource::PlayOneShot: no clip");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource::PlayOneShot of '" + clip->Name() + "': the source is disabled or its node inactive");
        return;
    }
    // The scale has no upper limit: 3 at source volume 0.5 and listener volume 1 reports 1.5.
    Report(AudioEventKind::PlayOneShot, clip, EffectiveVolume() * Mathf::Max(volumeScale, 0.0f));
}

void AudioSource::OnDisable() {
    if (playing_) Stop();
}

void AudioSource::Report(AudioEventKind kind, const std::shared_ptr<AudioClip>& clip, float volume) const {
    AudioEvent e;
    e.kind = kind;
    e.clip = clip;
    e.clipName = clip ? clip->Name() : std::string();
    e.volume = volume;
    e.pitch = pitch_;
    e.priority = priority_;
    e.loop = e.kind == AudioEventKind::PlayOneShot ? false : loop_;
    e.realTime = eng::Time::RealtimeSinceStartup();
    e.source = Id();
    e.sourceNode = GetNode() ? GetNode()->Name() : std::string();
    detail::CurrentAudio().device->Submit(e);
}

}  // namespace eng
