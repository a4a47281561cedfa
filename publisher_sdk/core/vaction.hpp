#pragma once
// SDK actions: small objects that do slow work on worker threads.
//
// An action is put on the process-wide ActionQueue (Schedule, from any thread). Once the
// dispatcher is attached (InitVAction, after the first scene loads) the host's per-frame event
// examines one queued action per frame: one that may run now (CanInvoke) is handed to the SDK's
// worker pool, any other goes to the back of the queue. Actions compose by wrapping: a start
// action does the work, a chain or end action wraps a continuable action and forwards to it,
// changing when or how often it runs. Errors never leave an action: they are kept in
// Exception() and Done() stays false.
//
// Actions are shared objects (std::make_shared): the queue lets go of one while a worker still
// runs it.

#include <exception>
#include <memory>

#include "engine/threads/thread_pool.hpp"
#include "publisher_sdk/core/vevent.hpp"
#include "publisher_sdk/core/vqueue.hpp"

namespace Vesmar::VesmarCore {

class IVAction {
public:
    virtual ~IVAction() = default;
    /// The error the action ended with, or null.
    virtual std::exception_ptr Exception() const = 0;
    /// True once it finished without error.
    virtual bool Done() const = 0;
    /// Runs the action (on a worker, when the dispatcher started it).
    virtual void Invoke() = 0;
    /// True when it may run now.
    virtual bool CanInvoke() const = 0;
};

/// An action that another action may wrap.
class IContinuableAction : public virtual IVAction {};

class VAction : public virtual IVAction, public std::enable_shared_from_this<VAction> {
public:
    /// The process-wide queue of scheduled actions.
    static inline VQueue<std::shared_ptr<VAction>> ActionQueue;

    /// Appends this action to ActionQueue; safe from any thread. The action must be owned by a
    /// shared_ptr (an action that is not is refused with an error).
    virtual void Schedule();

    /// Subscribes the dispatcher to the host's per-frame event (start-up hook after the first
    /// scene loads); later calls do nothing.
    static void InitVAction();
    /// One dispatcher step: examines at most one queued action (main thread).
    static void Dispatch();
    /// The worker pool that runs the dispatched actions.
    static eng::ThreadPool& Workers();

    /// Detaches the dispatcher and empties the queue (tests).
    static void ResetForTests();
};

/// An action that does the work itself; it may always run.
class StartAction : public VAction, public IContinuableAction {
public:
    /// True.
    bool CanInvoke() const override { return true; }
};

/// Wraps a continuable action and forwards every operation to it.
class WrappingAction : public VAction {
public:
    /// Wraps `baseAction`.
    explicit WrappingAction(std::shared_ptr<IContinuableAction> baseAction) : BaseAction(std::move(baseAction)) {}
    /// The wrapped action's error.
    std::exception_ptr Exception() const override { return BaseAction->Exception(); }
    /// The wrapped action's state.
    bool Done() const override { return BaseAction->Done(); }
    /// Runs the wrapped action.
    void Invoke() override { BaseAction->Invoke(); }
    /// Whether the wrapped action may run.
    bool CanInvoke() const override { return BaseAction->CanInvoke(); }

    /// The wrapped action.
    const std::shared_ptr<IContinuableAction> BaseAction;
};

/// A wrapping action that may itself be wrapped.
class ChainAction : public WrappingAction, public IContinuableAction {
public:
    using WrappingAction::WrappingAction;
};

/// A wrapping action that nothing wraps.
class EndAction : public WrappingAction {
public:
    using WrappingAction::WrappingAction;
};

}  // namespace Vesmar::VesmarCore
