#pragma once
// The audio state of the current service world: the device and the listener volume.

#include <memory>

#include "engine/audio/audio_device.hpp"

namespace eng::detail {

struct AudioState {
    std::shared_ptr<AudioDevice> device = std::make_shared<NullAudioDevice>();
    float listenerVolume = 1;
};

/// The state, started afresh for each new engine (each opens a service world).
AudioState& CurrentAudio();

}  // namespace eng::detail
