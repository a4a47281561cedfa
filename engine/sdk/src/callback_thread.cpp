/*
 * Delivers callbacks either inline on the posting thread or on a worker that is started by the
 * first post needing it. The worker takes callbacks from a queue in order of due time and runs
 * them one at a time without holding the mutex. Owner and worker share the state through a
 * shared_ptr, so it survives if the worker outlives the owner. Stop is final: it drops what is
 * queued, and later posts are ignored.
 */
#include "engine/sdk/callback_thread.hpp"

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"

namespace eng::sdk {

using Clock = std::chrono::steady_clock;

struct CallbackThread::State {
    std::mutex mutex;
    std::condition_variable wake;  // new work or stop
    std::condition_variable idle;  // queue empty and nothing running
    // Keyed by due time. A multimap keeps equal keys in insertion order, so callbacks due at the
    // same instant run in the order posted.
    std::multimap<Clock::time_point, std::function<void()>> queue;
    Delivery delivery;
    bool running = false;
    bool stop = false;
    std::thread worker;
    std::thread::id workerId;

    // Callers must hold the mutex. Delayed callbacks that are not yet due count as pending work.
    bool Idle() const { return queue.empty() && !running; }
};

namespace {

void RunGuarded(const std::function<void()>& callback) {
    CallLogged("SDK callback", callback);
}

}  // namespace

void CallbackThread::WorkerLoop(const std::shared_ptr<State>& s) {
    std::unique_lock lock(s->mutex);
    while (!s->stop) {
        if (s->queue.empty()) {
            s->wake.wait(lock);
            continue;
        }
        auto first = s->queue.begin();
        if (first->first > Clock::now()) {
            // An earlier callback, a stop or a spurious wake-up can end this wait, so the loop
            // starts over and looks at the front of the queue again.
            s->wake.wait_until(lock, first->first);
            continue;
        }
        std::function<void()> callback = std::move(first->second);
        s->queue.erase(first);
        // Set before unlocking; otherwise WaitIdle could see an empty queue and report idle while
        // the callback is still running.
        s->running = true;
        lock.unlock();
        RunGuarded(callback);
        callback = nullptr;  // release what it captured outside the lock
        lock.lock();
        s->running = false;
        if (s->Idle()) s->idle.notify_all();
    }
}

CallbackThread::CallbackThread(Delivery delivery) : state_(std::make_shared<State>()) {
    state_->delivery = delivery;
}

CallbackThread::~CallbackThread() { Stop(); }

void CallbackThread::Stop() {
    std::multimap<Clock::time_point, std::function<void()>> dropped;
    std::thread worker;
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        // Swapped into a local so that the captured objects are destroyed after the mutex is
        // released; their destructors may call back into this class.
        dropped.swap(state_->queue);
        // Taking the thread out under the lock leaves a second Stop with nothing to join.
        worker = std::move(state_->worker);
    }
    state_->wake.notify_all();
    state_->idle.notify_all();
    if (worker.joinable()) {
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach();  // the loop holds its own reference to the state and ends after this callback
        else
            worker.join();
    }
}

void CallbackThread::SetDelivery(Delivery delivery) {
    std::lock_guard lock(state_->mutex);
    state_->delivery = delivery;
}

Delivery CallbackThread::GetDelivery() const {
    std::lock_guard lock(state_->mutex);
    return state_->delivery;
}

// With inline delivery the callback runs before Post returns and the delay is ignored. An empty
// callback is dropped in both modes.
void CallbackThread::Post(std::function<void()> callback, std::chrono::milliseconds delay) {
    if (!callback) return;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stop) return;
        // Delivery is read per post, so changing it does not move callbacks that are already
        // queued.
        if (state_->delivery == Delivery::WorkerThread) {
            state_->queue.emplace(Clock::now() + delay, std::move(callback));
            if (!state_->worker.joinable()) {
                // The new thread needs the mutex held here before it can take work, so workerId is
                // set before any callback runs.
                state_->worker = std::thread(WorkerLoop, state_);
                state_->workerId = state_->worker.get_id();
            }
            state_->wake.notify_one();
            return;
        }
    }
    RunGuarded(callback);
}

bool CallbackThread::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    // A callback waiting for idle would wait for itself, because running stays true until it
    // returns.
    if (state_->workerId == std::this_thread::get_id()) {
        Log::Error("CallbackThread::WaitIdle called from its own callback");
        return false;
    }
    // Returns false on timeout: with one callback due in 100 ms, a timeout of 50 ms is too short.
    return state_->idle.wait_for(lock, timeout, [&] { return state_->Idle(); });
}

std::thread::id CallbackThread::WorkerId() const {
    std::lock_guard lock(state_->mutex);
    return state_->workerId;
}

}  // namespace eng::sdk
