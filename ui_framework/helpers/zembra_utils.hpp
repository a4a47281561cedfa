#pragma once
// ZembraUtils: the studio kit's delayed action, in real or scaled time, that starts only on a
// usable host.
//
// Unlike Utils::DoAction it checks the host first: on a missing or destroyed host, a host that
// is disabled or whose node is inactive, it starts nothing, logs nothing and returns no routine.
// Once started, the action is dropped silently when the host's node is deactivated or the host
// is destroyed before the wait is over.

#include <functional>

#include "engine/scene/component.hpp"
#include "engine/scene/routine.hpp"

namespace Zembra {

class ZembraUtils {
public:
    /// Runs `action` (when set) after `wait` seconds, real when `ignoreTimeScale`, else scaled,
    /// at the earliest in the next frame. Returns the routine, or none when the host is not usable.
    static eng::RoutineHandle DoAction(eng::Component* host, std::function<void()> action, float wait,
                                       bool ignoreTimeScale = false);
};

}  // namespace Zembra
