#pragma once
/// The thread that SDK stand-ins deliver their callbacks on.
///
/// The outside SDKs call back from threads of their own, so the stand-ins do too: each owns one
/// `CallbackThread`, a single worker that runs posted callbacks one at a time in the order they
/// come due (callbacks due at the same moment run in posting order). The worker starts on the
/// first post. A test may switch a fake to `Delivery::Inline`, which runs each callback at once
/// on the posting thread and ignores delays.
///
/// A callback that throws is logged as an error and does not stop the worker. Destroying the
/// thread drops the callbacks not yet run and waits for the one running, except when it is
/// destroyed from inside one of its own callbacks: then it lets that callback finish on its own.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace eng::sdk {

/// Where SDK callbacks run.
enum class Delivery {
    WorkerThread,  // on the stand-in's own callback thread (the default, as on a device)
    Inline,        // at once on the thread that caused them
};

class CallbackThread {
public:
    explicit CallbackThread(Delivery delivery = Delivery::WorkerThread);
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    /// Switches delivery for callbacks posted from now on.
    void SetDelivery(Delivery delivery);
    /// The current delivery.
    Delivery GetDelivery() const;
    /// Runs `callback` after `delay` (on the worker), or now (inline).
    void Post(std::function<void()> callback, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    /// Drops the callbacks not yet run, waits for the one running (unless called from it) and
    /// refuses later posts. The destructor does this too.
    void Stop();
    /// Blocks until no callback is queued or running; false on time-out or when called from a
    /// callback of this thread (which could never see it idle).
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    /// Id of the worker; a default id before the first post.
    std::thread::id WorkerId() const;

private:
    struct State;
    static void WorkerLoop(const std::shared_ptr<State>& state);
    std::shared_ptr<State> state_;
};

}  // namespace eng::sdk
