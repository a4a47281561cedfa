/*
 * Handles the global volume and the search for a listener, which are independent: the volume lives
 * in the shared audio state and works with no listener in the scene. A change sends one event for
 * the whole output, not one per playing source.
 */
#include "engine/audio/audio_listener.hpp"

#include "audio_state.hpp"
#include "engine/core/mathf.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/time.hpp"

namespace eng {

float AudioListener::Volume() { return detail::CurrentAudio().listenerVolume; }

void AudioListener::SetVolume(float volume) {
    auto& state = detail::CurrentAudio();
    const float v = Mathf::Clamp01(volume);
    // Compared after clamping, so setting 1.5 at volume 1 reports nothing.
    if (v == state.listenerVolume) return;
    state.listenerVolume = v;
    AudioEvent e;
    e.kind = AudioEventKind::ListenerVolume;
    e.volume = v;
    e.realTime = Time::RealtimeSinceStartup();
    state.device->Submit(e);
}

AudioListener* AudioListener::FindFirstActive() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (AudioListener* l : e->FindObjectsOfType<AudioListener>())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

AudioListener* AudioListener::FindOrAdd(Node* host) {
    if (AudioListener* l = FindFirstActive()) return l;
    return host ? host->AddComponent<AudioListener>() : nullptr;
}

}  // namespace eng
