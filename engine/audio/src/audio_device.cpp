#include "engine/audio/audio_device.hpp"

#include "audio_state.hpp"
#include "engine/scene/engine.hpp"

namespace eng {
namespace detail {
namespace {

AudioState& S() {
    static AudioState s;
    return s;
}

// Lives inside a frame hook of the engine the state belongs to; when the engine goes, the hook
// and this guard go with it and the state starts afresh.
struct Guard {
    ~Guard() { S() = AudioState{}; }
};
Engine* g_engine = nullptr;
std::weak_ptr<Guard> g_guard;

}  // namespace

AudioState& CurrentAudio() {
    Engine* e = Engine::Current();
    if (e && (e != g_engine || g_guard.expired())) {
        S() = AudioState{};
        auto guard = std::make_shared<Guard>();
        g_guard = guard;
        g_engine = e;
        e->AddFrameHook(FramePhase::EndOfFrame, [guard] {});
    }
    return S();
}

}  // namespace detail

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

void Audio::ResetForTests() { detail::CurrentAudio() = detail::AudioState{}; }

}  // namespace eng
