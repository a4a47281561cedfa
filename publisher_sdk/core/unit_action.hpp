#pragma once
// An action that runs one procedure. It is done after a run that returned; a procedure that
// throws leaves the error in Exception() and the action never done.

#include <atomic>
#include <functional>
#include <mutex>

#include "publisher_sdk/core/vaction.hpp"

namespace Vesmar::VesmarCore {

class UnitAction : public StartAction {
public:
    /// An action running `action`.
    explicit UnitAction(std::function<void()> action) : action_(std::move(action)) {}

    /// The error the procedure threw, or null.
    std::exception_ptr Exception() const override;
    /// True once a run returned.
    bool Done() const override { return isDone_.load(); }
    /// Runs the procedure; its error is caught and kept.
    void Invoke() override;

private:
    const std::function<void()> action_;
    mutable std::mutex mutex_;
    std::exception_ptr exception_;
    std::atomic<bool> isDone_{false};
};

}  // namespace Vesmar::VesmarCore
