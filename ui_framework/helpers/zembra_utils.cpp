/*
 * Starts a delayed action on a host that can run it and hands back its routine.
 */
#include "ui_framework/helpers/zembra_utils.hpp"

#include "ui_framework/helpers/delayed_action.hpp"

namespace Zembra {

eng::RoutineHandle ZembraUtils::DoAction(eng::Component* host, std::function<void()> action, float wait,
                                         bool ignoreTimeScale) {
    // The null test comes first because the other two call through host.
    if (!host || host->IsBeingDestroyed() || !host->IsActiveAndEnabled()) return {};
    return host->StartRoutine(delayed_action::AfterSeconds(std::move(action), wait, ignoreTimeScale));
}

}  // namespace Zembra
