#pragma once
/// Where sound goes: the audio back end, and a recording one for tests.
///
/// Sources and the listener report every play, one-shot, stop, pause, volume change of a
/// playing source and change of the global listener volume to the current device. With the
/// desktop window the app installs engine/window's SDL device; headless runs keep the null
/// device (nothing is heard). Tests install a `RecordingAudioDevice` and read what was played,
/// at which effective volume (source volume x one-shot scale x listener volume, 0 while muted),
/// pitch and priority, and when (real time).
///
/// The device and the listener volume belong to the service world: a new engine starts with the
/// null device and listener volume 1. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.hpp"

namespace eng {

class AudioClip;

enum class AudioEventKind { Play, PlayOneShot, Stop, Pause, UnPause, Volume, ListenerVolume };

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::shared_ptr<AudioClip> clip;  ///< the clip concerned (identity), none for listener volume
    std::string clipName;
    float volume = 0;    ///< effective volume; the new listener volume for ListenerVolume
    float pitch = 1;
    int priority = 128;
    bool loop = false;
    double realTime = 0;     ///< Time::RealtimeSinceStartup when it happened
    ObjectId source;         ///< the AudioSource, null for listener volume
    std::string sourceNode;  ///< the source's node name
};

/// An audio back end.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Receives one event.
    virtual void Submit(const AudioEvent& event) = 0;
};

/// Plays nothing.
class NullAudioDevice final : public AudioDevice {
public:
    /// Drops the event.
    void Submit(const AudioEvent&) override {}
};

/// Keeps every event for tests.
class RecordingAudioDevice final : public AudioDevice {
public:
    /// Keeps the event.
    void Submit(const AudioEvent& event) override { events_.push_back(event); }
    /// Every event so far, in order.
    const std::vector<AudioEvent>& Events() const noexcept { return events_; }
    /// The events of one kind, in order.
    std::vector<AudioEvent> Of(AudioEventKind kind) const;
    /// Forgets the events.
    void Clear() noexcept { events_.clear(); }

private:
    std::vector<AudioEvent> events_;
};

class Audio {
public:
    /// The current device (never null).
    static AudioDevice& Device();
    /// Installs `device` (null: the null device).
    static void SetDevice(std::shared_ptr<AudioDevice> device);
    /// Installs a new recording device and returns it.
    static std::shared_ptr<RecordingAudioDevice> Record();
};

}  // namespace eng
