#pragma once
// An action that runs its procedure on the main thread: invoked there it runs at once, invoked
// anywhere else (or before the main thread is known) it queues itself for the main-thread pump,
// which runs one such action per frame. Scheduling one therefore takes two hops: a worker, then
// the pump.

#include <functional>
#include <memory>

#include "publisher_sdk/core/vaction.hpp"

namespace Vesmar::VesmarCore {

class MainThreadAction : public ChainAction {
public:
    /// An action running `action` on the main thread.
    explicit MainThreadAction(std::function<void()> action);

    /// Runs the procedure now on the main thread, else queues this action for the pump.
    void Invoke() override;
};

}  // namespace Vesmar::VesmarCore
