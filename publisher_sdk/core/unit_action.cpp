/*
 * Runs a stored procedure and records the outcome for other threads: an atomic done flag, or the
 * exception kept under a mutex.
 */
#include "publisher_sdk/core/unit_action.hpp"

namespace Vesmar::VesmarCore {

std::exception_ptr UnitAction::Exception() const {
    std::lock_guard lock(mutex_);
    return exception_;
}

void UnitAction::Invoke() {
    try {
        if (action_) action_();
        isDone_.store(true);
    } catch (...) {
        std::lock_guard lock(mutex_);
        exception_ = std::current_exception();
    }
}

}  // namespace Vesmar::VesmarCore
