/*
 * Keeps one action cycling through the VAction queue, where Dispatch polls CanInvoke and a
 * finished run queues the action again.
 */
#include "publisher_sdk/core/repeat_action.hpp"

#include "publisher_sdk/core/unit_action.hpp"
#include "publisher_sdk/core/vtime.hpp"

namespace Vesmar::VesmarCore {

RepeatAction::RepeatAction(std::shared_ptr<IContinuableAction> baseAction, eng::TimeSpan timeSpan)
    : EndAction(std::move(baseAction)), TimeSpan(timeSpan), invokableTime_(VTime::CurrentTimeMillis()) {}

RepeatAction::RepeatAction(std::function<void()> action, eng::TimeSpan timeSpan)
    : RepeatAction(std::make_shared<UnitAction>(std::move(action)), timeSpan) {}

bool RepeatAction::CanInvoke() const {
    return VTime::CurrentTimeMillis() >= invokableTime_.load() && BaseAction->CanInvoke();
}

void RepeatAction::Invoke() {
    BaseAction->Invoke();
    // Must come before Schedule: once queued, the action may be tested at once, and the old due
    // time has already passed.
    invokableTime_.store(VTime::CurrentTimeMillis() + TimeSpan.ticks / eng::TimeSpan::TicksPerMillisecond);
    Schedule();
}

}  // namespace Vesmar::VesmarCore
