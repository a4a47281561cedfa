#pragma once
/// The software mixer behind the window's audio device: voices of decoded clips summed into
/// stereo float frames at 44.1 kHz.
///
/// A source has at most one clip voice (its `Play`) and any number of one-shot voices on top.
/// Each voice has a gain (the source's part of the volume), a pitch (its playback speed; the
/// absolute value is used), a priority (0 most important .. 256) and a loop flag; what is
/// heard is gain x the listener volume. At most `kMaxVoices` play at once: a new voice takes
/// the place of the least important one (the oldest among equals) when it is at least as
/// important, and is dropped otherwise. The output is clamped to -1..1. Not thread-safe: the
/// device locks around every call.

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

/// Decoded sound: interleaved stereo float samples at the mixer's rate.
struct MixClip {
    std::vector<float> samples;
    /// Number of stereo frames.
    size_t Frames() const noexcept { return samples.size() / 2; }
};

class Mixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kMaxVoices = 24;

    struct Voice {
        uint64_t source = 0;
        std::shared_ptr<const MixClip> clip;
        double position = 0;  ///< frames
        float gain = 1;
        float pitch = 1;
        int priority = 128;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        uint64_t serial = 0;
    };

    /// Starts a voice; a clip voice replaces the source's earlier clip voice.
    void Play(const Voice& voice);
    /// Ends the source's clip voice (its one-shots go on).
    void Stop(uint64_t source);
    /// Pauses or resumes the source's clip voice.
    void SetPaused(uint64_t source, bool paused);
    /// Sets the gain of the source's clip voice.
    void SetGain(uint64_t source, float gain);
    /// Sets the listener volume (0..1) that scales every voice.
    void SetListenerVolume(float volume) noexcept { listener_ = volume; }
    float ListenerVolume() const noexcept { return listener_; }
    /// Adds `frames` stereo frames of every voice into `out` (overwritten), dropping voices that end.
    void Mix(float* out, int frames);
    /// The voices now playing.
    const std::vector<Voice>& Voices() const noexcept { return voices_; }

private:
    std::vector<Voice> voices_;
    float listener_ = 1;
    uint64_t serial_ = 0;
};

}  // namespace eng
