#pragma once
// An action that runs its wrapped action again and again for the life of the process, no
// earlier than `TimeSpan` after the end of the previous run (the first run is due at once).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/timespan.hpp"
#include "publisher_sdk/core/vaction.hpp"

namespace Vesmar::VesmarCore {

class RepeatAction : public EndAction {
public:
    /// Repeats `baseAction` every `timeSpan`.
    RepeatAction(std::shared_ptr<IContinuableAction> baseAction, eng::TimeSpan timeSpan);
    /// Repeats a unit action over `action` every `timeSpan`.
    RepeatAction(std::function<void()> action, eng::TimeSpan timeSpan);

    /// True once the time is due and the wrapped action may run.
    bool CanInvoke() const override;
    /// Runs the wrapped action to its end, sets the next due time from now, and schedules itself again.
    void Invoke() override;

    /// The period.
    const eng::TimeSpan TimeSpan;
    /// Unix milliseconds from which the next run may start.
    int64_t InvokableTime() const noexcept { return invokableTime_.load(); }

private:
    std::atomic<int64_t> invokableTime_;
};

}  // namespace Vesmar::VesmarCore
