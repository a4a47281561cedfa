#pragma once
/// The audio device of the desktop: plays the audio sources' events through SDL audio.
///
/// Clips are read from the asset folder as WAV files. A clip knows only its name (the last
/// segment of its resource path), so its file is the WAV file of that name anywhere under the
/// asset folder ("Sounds/Click" -> <assets>/Sounds/Click.wav; clip names are unique there),
/// decoded once and kept. A clip without a file is silent (logged once). Play starts the source's clip voice (looping when the source
/// loops), PlayOneShot a voice on top, Stop, Pause and UnPause act on the clip voice, Volume
/// sets its gain, and the listener volume scales everything (see mixer.hpp). Every event also
/// goes on to a forward device when one is set, so a recording device keeps working beside it.
/// Main thread only (the mixing runs on SDL's audio thread under its lock).

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_device.hpp"
#include "engine/window/mixer.hpp"

namespace eng {

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override;
    /// Opens the default output; null with `error` set when SDL audio cannot be opened.
    static std::shared_ptr<SdlAudioDevice> Open(std::string& error);

    void Submit(const AudioEvent& event) override;
    /// Every event is passed on to `device` too (null: none).
    void SetForward(std::shared_ptr<AudioDevice> device) { forward_ = std::move(device); }
    /// The voices playing now (a copy taken under the lock).
    std::vector<Mixer::Voice> Voices() const;

private:
    SdlAudioDevice() = default;
    std::shared_ptr<const MixClip> ClipFor(const AudioEvent& event);
    static void Callback(void* self, unsigned char* stream, int bytes);

    uint32_t device_ = 0;
    bool audioTaken_ = false;
    Mixer mixer_;
    std::map<std::string, std::shared_ptr<const MixClip>> clips_;
    std::map<std::string, std::string> files_;  // clip name -> WAV file, read once
    bool indexed_ = false;
    std::shared_ptr<AudioDevice> forward_;
};

/// Decodes a WAV file to the mixer's format; null with `error` set when it cannot be read.
std::shared_ptr<const MixClip> LoadWavClip(const std::string& file, std::string& error);

}  // namespace eng
