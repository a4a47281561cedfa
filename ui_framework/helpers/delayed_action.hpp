#pragma once
// The routines behind the delayed-action helpers (Utils and Zembra::ZembraUtils).

#include <functional>

#include "engine/scene/routine.hpp"

namespace delayed_action {

/// Waits `wait` seconds (real time when `realTime`, else scaled), then runs `action` when set.
/// A wait of 0 or less still lasts until the next frame.
eng::Routine AfterSeconds(std::function<void()> action, float wait, bool realTime);
/// Waits `frames` frames (at least one), then runs `action` when set.
eng::Routine AfterFrames(std::function<void()> action, int frames);

}  // namespace delayed_action
