#pragma once
/// Timed routines: C++20 coroutines hosted on a component and resumed by the frame loop.
///
///     eng::Routine Popup::HideLater() {
///         co_await eng::WaitForSecondsRealtime(0.3);
///         GetNode()->SetActive(false);
///     }
///     StartRoutine(HideLater());
///
/// Rules (see docs/engine/lifecycle.md):
/// - The first step runs inside the StartRoutine call, up to the first co_await.
/// - A routine resumes at most once a frame, in the routine phase (after the per-frame steps),
///   except waits for the end of the frame or the next fixed step, which resume there.
/// - A wait registered in frame N is first checked in frame N+1, so a wait of 0 s lasts until
///   the next frame.
/// - Starting a routine on a host whose node is inactive is refused with a logged error.
/// - When the host's node is deactivated or the host is destroyed, its routines end silently:
///   they are never resumed again, their frames are destroyed, and routines waiting for them
///   go on. Disabling the component alone does not stop them.
/// - An exception escaping a routine is logged as an error and ends that routine only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/scene/object.hpp"

namespace eng {

class Component;
class Engine;
class RoutineScheduler;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind {
        None,
        NextFrame,
        Frames,
        ScaledSeconds,
        RealSeconds,
        Until,
        While,
        EndOfFrame,
        FixedStep,
        Routine,
    };
    Kind kind = Kind::None;
    uint64_t frame = 0;     ///< frame in which the wait began
    int64_t frames = 0;     ///< Frames: how many
    double until = 0;       ///< Scaled/RealSeconds: the time to reach
    std::function<bool()> predicate;
    std::shared_ptr<struct RoutineControl> other;
};

/// Shared state of one started routine; outlives the coroutine frame.
struct RoutineControl {
    uint64_t serial = 0;
    std::string name;
    ObjectId host;
    bool hosted = false;   ///< false for tasks, which no host can stop
    bool finished = false;
    bool stopRequested = false;
    class RoutineState* state = nullptr;
};

/// Base of the promise types of routines and tasks.
class RoutineState {
public:
    RoutineWait wait;
    std::shared_ptr<RoutineControl> control;
    std::coroutine_handle<> handle;
    bool running = false;
    bool firstStep = false;  ///< a task's eager first step, run from inside its own start
    size_t slot = SIZE_MAX;  ///< index in the scheduler's list
    std::exception_ptr failure;  ///< what the wait's condition threw, rethrown at the co_await
};

/// Handle to a started routine: test it, stop it, or co_await it from another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineControl> c) : control_(std::move(c)) {}
    /// True while the routine has not finished or been stopped.
    bool IsRunning() const { return control_ && !control_->finished; }
    explicit operator bool() const { return IsRunning(); }
    /// Stops the routine; it is never resumed again.
    void Stop();
    const std::shared_ptr<RoutineControl>& Control() const { return control_; }

    bool await_ready() const noexcept { return !IsRunning(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& w = static_cast<RoutineState&>(h.promise()).wait;
        w = MakeWait(RoutineWait::Kind::Routine);
        w.other = control_;
    }
    void await_resume() const noexcept {}

private:
    static RoutineWait MakeWait(RoutineWait::Kind kind);
    std::shared_ptr<RoutineControl> control_;
};

/// The return type of a routine coroutine. Move-only; hand it to Component::StartRoutine.
class Routine {
public:
    struct promise_type : RoutineState {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True when this holds a coroutine that was not started yet.
    bool Valid() const { return static_cast<bool>(handle_); }

    /// Awaiting a routine starts it on the awaiting routine's host and waits for its end.
    bool await_ready() const noexcept { return !handle_; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        return SuspendAwaiting(static_cast<RoutineState&>(h.promise()));
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    bool SuspendAwaiting(RoutineState& awaiting);
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
template <RoutineWait::Kind K>
struct SimpleWait {
    RoutineWait wait;
    RoutineState* state = nullptr;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        state = &static_cast<RoutineState&>(h.promise());
        state->wait = std::move(wait);
    }
    /// Rethrows, inside the routine, an exception thrown by the wait's condition.
    void await_resume() const {
        if (state && state->failure) std::rethrow_exception(std::exchange(state->failure, nullptr));
    }
};
RoutineWait Begin(RoutineWait::Kind kind);
}  // namespace detail

/// Resume next frame.
detail::SimpleWait<RoutineWait::Kind::NextFrame> NextFrame();
/// Resume after `frames` frames (at least one).
detail::SimpleWait<RoutineWait::Kind::Frames> WaitFrames(int64_t frames);
/// Resume once `seconds` of scaled time have passed (frozen while the time scale is 0).
detail::SimpleWait<RoutineWait::Kind::ScaledSeconds> WaitForSeconds(double seconds);
/// Resume once `seconds` of real time have passed, whatever the time scale.
detail::SimpleWait<RoutineWait::Kind::RealSeconds> WaitForSecondsRealtime(double seconds);
/// Resume in the first frame (from the next one on) in which `predicate` holds. An exception
/// thrown by `predicate` comes out of the co_await.
detail::SimpleWait<RoutineWait::Kind::Until> WaitUntil(std::function<bool()> predicate);
/// Resume in the first frame (from the next one on) in which `predicate` no longer holds.
detail::SimpleWait<RoutineWait::Kind::While> WaitWhile(std::function<bool()> predicate);
/// Resume at the end of this frame, after the late steps and before deferred destruction.
detail::SimpleWait<RoutineWait::Kind::EndOfFrame> WaitForEndOfFrame();
/// Resume right after the next fixed step.
detail::SimpleWait<RoutineWait::Kind::FixedStep> WaitForFixedUpdate();

/// Steps every started routine and task. Owned by the engine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` on `host` (already checked by the caller) and runs its first step.
    RoutineHandle Start(Component* host, std::string name, Routine routine);
    /// Adopts a task coroutine (no host); it already runs eagerly.
    void AdoptTask(RoutineState& state);
    /// Resumes routines whose wait is over (the routine phase of the frame).
    void Step(uint64_t frame, double scaledTime, double realTime);
    /// Resumes routines waiting for the end of the frame.
    void StepEndOfFrame(uint64_t frame);
    /// Resumes routines waiting for the fixed step.
    void StepFixed(uint64_t frame);
    /// Stops every routine hosted on `host`.
    void StopAllOn(ObjectId host);
    /// Stops routines on `host` started under `name`.
    void StopNamed(ObjectId host, const std::string& name);
    /// Stops one routine.
    void Stop(const std::shared_ptr<RoutineControl>& control);
    /// Number of routines and tasks not yet finished.
    size_t ActiveCount() const;
    /// Destroys every routine frame (engine shutdown).
    void Clear();

private:
    enum class Pass { Frame, EndOfFrame, Fixed };
    void RunPass(Pass pass, uint64_t frame, double scaledTime, double realTime);
    bool Ready(const RoutineState& s, Pass pass, uint64_t frame, double scaledTime, double realTime) const;
    bool HostAlive(const RoutineControl& c) const;
    void Resume(RoutineState& s);
    void ResumeWaitersOf(const std::shared_ptr<RoutineControl>& finished, size_t count);
    void Finish(RoutineState& s);
    void Reap(size_t index);
    void Compact();

    std::vector<RoutineState*> entries_;
    size_t liveCount_ = 0;
    uint64_t nextSerial_ = 1;
    int depth_ = 0;
};

}  // namespace eng
