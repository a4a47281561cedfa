/*
 * Keeps the output device in the audio state of the current service world and lets callers swap
 * it. SetDevice turns null into a null device, which is why Device() can dereference without a
 * check.
 */
#include "engine/audio/audio_device.hpp"

#include "audio_state.hpp"
#include "engine/core/service_world.hpp"

namespace eng {
namespace detail {

AudioState& CurrentAudio() { return WorldState<AudioState>::Get(); }

}  // namespace detail

// Returns copies, so the result outlives a later Clear().
std::vector<AudioEvent> RecordingAudioDevice::Of(AudioEventKind kind) const {
    std::vector<AudioEvent> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

AudioDevice& Audio::Device() { return *detail::CurrentAudio().device; }

void Audio::SetDevice(std::shared_ptr<AudioDevice> device) {
    detail::CurrentAudio().device = device ? std::move(device) : std::make_shared<NullAudioDevice>();
}

std::shared_ptr<RecordingAudioDevice> Audio::Record() {
    auto recorder = std::make_shared<RecordingAudioDevice>();
    SetDevice(recorder);
    return recorder;
}

}  // namespace eng
