/*
 * Turns the engine's audio events into voices of a software mixer that SDL plays. Submit passes an
 * event on to the forward device if there is one, finds a clip for the two play kinds, then
 * changes the mixer; SDL pulls the mixed sound through Callback on its own thread. Both sides
 * share the mixer, so Submit and Voices touch it under AudioLock. Clips are looked up by name
 * among the .wav files of the asset folder and kept decoded as stereo floats at the mixer's rate.
 */
#include "engine/window/sdl_audio_device.hpp"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/resources.hpp"
#include "sdl_use.hpp"

namespace eng {
namespace {

// A slot index with another generation gives another key, so a reused slot does not address the
// voices of its former source. Index 3 with generation 2 becomes 0x300000002.
uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

/// The source's own part of an effective volume (the listener volume taken out).
float SourceGain(const AudioEvent& e, float listener) {
    // An event at 0.4 under a listener at 0.5 gives 0.8. At listener 0 nothing can be divided out,
    // so the source itself is asked; a muted or vanished one gives 0.
    if (listener > 0) return e.volume / listener;
    auto* source = dynamic_cast<AudioSource*>(ObjectRegistry::Resolve(e.source));
    return source && !source->Mute() ? source->Volume() : 0.0f;
}

struct AudioLock {
    explicit AudioLock(uint32_t d) : device(d) { SDL_LockAudioDevice(device); }
    ~AudioLock() { SDL_UnlockAudioDevice(device); }
    uint32_t device;
};

}  // namespace

std::shared_ptr<const MixClip> LoadWavClip(const std::string& file, std::string& error) {
    SDL_AudioSpec source;  // the file's own sample format
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &source, &data, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_F32SYS, 2, Mixer::kRate) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place and the data may grow by up to len_mult: 16-bit mono to stereo floats
    // alone turns 2 bytes into 8.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto clip = std::make_shared<MixClip>();
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    // Keeps whole stereo frames only: 20 bytes are 5 floats, of which 4 stay.
    clip->samples.resize(bytes / sizeof(float) / 2 * 2);
    std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(float));
    return clip;
}

std::shared_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (!sdl::Acquire(SDL_INIT_AUDIO, error)) return nullptr;
    std::shared_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->audioTaken_ = true;
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    // With no obtained spec and no allowed changes SDL converts for the hardware itself, so
    // Callback can rely on stereo floats at kRate.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device->device_ == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing ends the callback, which holds a raw pointer to this object, before mixer_ is
    // destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioTaken_) sdl::Release(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

std::shared_ptr<const MixClip> SdlAudioDevice::ClipFor(const AudioEvent& event) {
    if (!event.clip) return nullptr;
    const std::string name = event.clip->Name().empty() ? event.clipName : event.clip->Name();
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (!indexed_) {
        // The folder is walked once, at the first name not in the cache; of files sharing a stem,
        // the first one met stays.
        indexed_ = true;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(Resources::AssetFolder(), ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".wav") files_.emplace(it->path().stem().string(), it->path().string());
    }
    std::shared_ptr<const MixClip> clip;
    auto file = files_.find(name);
    std::string error = "no file " + name + ".wav under the asset folder";
    if (file != files_.end()) clip = LoadWavClip(file->second, error);
    if (!clip) Log::Warning("Audio clip '" + name + "' is silent: " + error);
    // A failed load is stored as null too, so it is tried and warned about once per name.
    clips_[name] = clip;
    return clip;
}

void SdlAudioDevice::Submit(const AudioEvent& event) {
    if (forward_) forward_->Submit(event);
    const uint64_t source = Key(event.source);
    std::shared_ptr<const MixClip> clip;
    // Loading reads files, so it comes before the lock; under it the callback would wait for the
    // disk.
    if (event.kind == AudioEventKind::Play || event.kind == AudioEventKind::PlayOneShot) clip = ClipFor(event);
    AudioLock lock(device_);
    const float gain = SourceGain(event, mixer_.ListenerVolume());
    switch (event.kind) {
        case AudioEventKind::Play:
        case AudioEventKind::PlayOneShot: {
            Mixer::Voice v;
            v.source = source;
            v.clip = clip;
            v.gain = gain;
            v.pitch = event.pitch;
            v.priority = event.priority;
            v.oneShot = event.kind == AudioEventKind::PlayOneShot;
            v.loop = !v.oneShot && event.loop;
            mixer_.Play(v);
            break;
        }
        case AudioEventKind::Stop: mixer_.Stop(source); break;
        case AudioEventKind::Pause: mixer_.SetPaused(source, true); break;
        case AudioEventKind::UnPause: mixer_.SetPaused(source, false); break;
        case AudioEventKind::Volume: mixer_.SetGain(source, gain); break;
        case AudioEventKind::ListenerVolume: mixer_.SetListenerVolume(event.volume); break;
    }
}

std::vector<Mixer::Voice> SdlAudioDevice::Voices() const {
    AudioLock lock(device_);
    return mixer_.Voices();
}

}  // namespace eng
