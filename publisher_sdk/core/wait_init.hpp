#pragma once
// A chain action that may run only once the SDK's start-up has succeeded; until then it goes
// round the action queue.

#include <functional>
#include <memory>

#include "publisher_sdk/core/vaction.hpp"

namespace Vesmar::VesmarCore {

class WaitInit : public ChainAction {
public:
    /// Waits for the start-up before `action` may run.
    explicit WaitInit(std::shared_ptr<IContinuableAction> action) : ChainAction(std::move(action)) {}
    /// Waits for the start-up before a unit action over `action` may run.
    explicit WaitInit(std::function<void()> action);

    /// True once the start-up has succeeded and the wrapped action may run.
    bool CanInvoke() const override;
};

}  // namespace Vesmar::VesmarCore
