#pragma once
/// Audio sources: play a clip (music) or one-shots (effects) on a node.
///
/// A source plays while it is active and enabled; disabling it or deactivating its node stops
/// it. `IsPlaying()` is true from `Play()` until the clip's length has passed in real time
/// (scaled by |pitch|; a pitch of 0 never ends), or until `Stop()`, unless the source loops;
/// pausing freezes the position. One-shots play on top of the clip and do not change
/// `IsPlaying()`. Every play, one-shot, stop, pause, resume and volume change of a playing
/// source reaches the audio device (see audio_device.hpp) with the effective volume.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/scene/component.hpp"

namespace eng {

class AudioSource : public Component {
public:
    /// The clip `Play` plays, or none.
    const std::shared_ptr<AudioClip>& Clip() const noexcept { return clip_; }
    /// Sets the clip; a different clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    /// Volume 0..1.
    float Volume() const noexcept { return volume_; }
    /// Sets the volume, clamped to 0..1.
    void SetVolume(float volume);
    /// Pitch (playback speed), -3..3, default 1.
    float Pitch() const noexcept { return pitch_; }
    /// Sets the pitch, clamped to -3..3.
    void SetPitch(float pitch);
    /// Priority 0 (most important) .. 256, default 128.
    int Priority() const noexcept { return priority_; }
    /// Sets the priority, clamped to 0..256.
    void SetPriority(int priority);
    /// Whether the clip starts again when it ends.
    bool Loop() const noexcept { return loop_; }
    /// Sets looping.
    void SetLoop(bool loop) noexcept { loop_ = loop; }
    /// Whether the source is silent (it still plays).
    bool Mute() const noexcept { return mute_; }
    /// Mutes or unmutes.
    void SetMute(bool mute);
    /// What is heard: volume x listener volume, or 0 while muted.
    float EffectiveVolume() const;

    /// Plays the clip from the start (refused with a warning without a clip or while disabled).
    void Play();
    /// Stops the clip.
    void Stop();
    /// Pauses the clip, keeping its position.
    void Pause();
    /// Resumes a paused clip.
    void UnPause();
    /// True while the clip plays (see the header comment).
    bool IsPlaying() const;
    /// True while paused.
    bool IsPaused() const noexcept { return playing_ && paused_; }
    /// Playback position in seconds of the clip (wrapped when looping).
    double Time() const;
    /// Plays `clip` once on top, at volume x `volumeScale`; ignored without a clip or while disabled.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

protected:
    void OnDisable() override;

private:
    double Position() const;  // seconds of the clip played, unwrapped
    void Report(AudioEventKind kind, const std::shared_ptr<AudioClip>& clip, float volume) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    int priority_ = 128;
    bool loop_ = false;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double played_ = 0;     // clip seconds played before the last resume
    double resumedAt_ = 0;  // real time of the last play or resume
};

}  // namespace eng
