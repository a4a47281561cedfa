#pragma once
/// A queue of jobs that any thread may post and the main thread runs.
///
/// Posting takes the lock, appends and releases it. Draining (main thread only) swaps the whole
/// list out under the lock and runs the jobs outside it, in posting order, so a job may post
/// more jobs without deadlocking; those run in the next drain, not in the current one. An
/// exception escaping a job is caught and logged as an error; the other jobs still run.
///
/// The one drain point of a frame is the engine's FramePhase::EarlyUpdate, right after input
/// and before fixed steps, starts and per-frame steps: `Attach` registers the drain there.
/// A job posted during frame N from another thread runs in the EarlyUpdate phase of frame N+1
/// at the latest. Jobs that act on scene objects should capture handles, not pointers, and
/// resolve them when they run.
///
/// `Default()` is the process-wide queue the app attaches to its engine; tests may make their
/// own instances.

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/scene/engine.hpp"

namespace eng {

class MainThreadQueue {
public:
    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// The process-wide queue.
    static MainThreadQueue& Default();

    /// Appends `job`; safe from any thread. An empty job is ignored with a warning.
    void Post(std::function<void()> job);
    /// Runs every job queued before this call, in order; main thread only (refused with an
    /// error elsewhere, and with a warning when called from inside one of its own jobs).
    /// Returns the number of jobs run.
    size_t Drain();
    /// Jobs waiting for the next drain.
    size_t PendingCount() const;
    /// Registers Drain at `engine`'s FramePhase::EarlyUpdate, the frame's one drain point.
    /// Returns the hook id (remove it with Engine::RemoveFrameHook). The hook stays safe to run
    /// even if this queue is destroyed first; it then does nothing.
    HookId Attach(Engine& engine);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace eng
