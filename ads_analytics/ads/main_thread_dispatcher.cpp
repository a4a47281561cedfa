/*
 * Posted work collects in one mutex-guarded vector and leaves it a whole batch at a time, when
 * Update swaps the vector out on the main thread. The static handle names the component that hosts
 * routines; Awake claims it and OnDestroy gives it up.
 */
#include "ads_analytics/ads/main_thread_dispatcher.hpp"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/call_logged.hpp"

eng::Handle<MainThreadDispatcher> MainThreadDispatcher::instance_;

namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
};

Queue& Q() {
    // Built on first use, which the language makes thread-safe, so the first post may come from
    // any thread.
    static Queue queue;
    return queue;
}

void Enqueue(std::function<void()> item) {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.items.push_back(std::move(item));
}

}  // namespace

MainThreadDispatcher* MainThreadDispatcher::Instance() {
    if (MainThreadDispatcher* existing = instance_.Get()) return existing;
    eng::Node* node = eng::Node::Create("MainThreadDispatcher");
    node->MarkPersistent();
    return node->AddComponent<MainThreadDispatcher>();
}

void MainThreadDispatcher::Post(std::function<void()> action) {
    if (action) Enqueue(std::move(action));
}

void MainThreadDispatcher::PostRoutine(std::function<eng::Routine()> factory) {
    if (!factory) return;
    Enqueue([factory = std::move(factory)] {
        // The host is looked up at drain time; without one the factory is not called and the
        // routine is dropped.
        if (MainThreadDispatcher* host = instance_.Get()) host->StartRoutine(factory());
    });
}

size_t MainThreadDispatcher::PendingCount() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

void MainThreadDispatcher::Awake() {
    if (instance_.Live() && instance_.Get() != this) {
        eng::Destroy(this);
        return;
    }
    instance_ = this;
}

void MainThreadDispatcher::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void MainThreadDispatcher::Update() {
    std::vector<std::function<void()>> batch;
    {
        auto& q = Q();
        std::lock_guard lock(q.mutex);
        // Swapping under the lock and running after it lets an action call Post without
        // deadlocking on the mutex.
        batch.swap(q.items);
    }
    for (auto& item : batch) eng::CallLogged("MainThreadDispatcher action", item);
}

void MainThreadDispatcher::ResetForTests() {
    instance_ = nullptr;
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.items.clear();
}
