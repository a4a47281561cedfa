/*
 * Passes jobs from posting threads to the main thread through a State block that the frame hook
 * can also reach. Post and PendingCount touch the job list under the mutex, while Drain moves the
 * list into a local batch and runs it unlocked. The hook refers to the state weakly, so it does
 * not keep a destroyed queue's jobs alive.
 */
#include "engine/threads/main_thread_queue.hpp"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"

namespace eng {

struct MainThreadQueue::State {
    mutable std::mutex mutex;
    std::vector<std::function<void()>> jobs;
    // Needs no lock, because Drain reads and sets it only after the main-thread check has passed.
    bool draining = false;  // main thread only

    size_t Drain() {
        if (!MainThread::Check("MainThreadQueue::Drain")) return 0;
        if (draining) {
            Log::Warning("MainThreadQueue::Drain called from one of its own jobs; the new jobs run in the next drain");
            return 0;
        }
        // With three jobs queued and one of them posting a fourth, this call returns 3 and the
        // fourth stays in `jobs`.
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(jobs);
        }
        draining = true;
        for (auto& job : batch) {
            CallLogged("Main-thread job", job);
            job = nullptr;  // release captures in order, before later jobs run
        }
        draining = false;
        return batch.size();
    }
};

MainThreadQueue::MainThreadQueue() : state_(std::make_shared<State>()) {}
MainThreadQueue::~MainThreadQueue() = default;

MainThreadQueue& MainThreadQueue::Default() {
    static MainThreadQueue* queue = new MainThreadQueue();  // never destroyed: workers may post during exit
    return *queue;
}

void MainThreadQueue::Post(std::function<void()> job) {
    if (!job) {
        Log::Warning("MainThreadQueue::Post: an empty job was ignored");
        return;
    }
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
}

size_t MainThreadQueue::Drain() { return state_->Drain(); }

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->jobs.size();
}

HookId MainThreadQueue::Attach(Engine& engine) {
    std::weak_ptr<State> weak = state_;
    return engine.AddFrameHook(FramePhase::EarlyUpdate, [weak] {
        // The strong reference lasts for the whole drain, so a job that destroys the queue does
        // not free the state under the loop.
        if (auto state = weak.lock()) state->Drain();
    });
}

}  // namespace eng
