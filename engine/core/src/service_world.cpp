// Worlds of service state: a stack of open worlds above a process default.

#include "engine/core/service_world.hpp"

#include <algorithm>
#include <atomic>

namespace eng {
namespace {

// Keeps the open service worlds in a stack above a fallback world, so the current one is the
// newest still open, or the fallback when none is. Changes to the stack happen under one mutex and
// end in Publish, which lets Current read a single atomic pointer without locking. A Scope pushes
// its world and then runs the registered openers; its destructor takes that world out again.
struct Worlds {
    std::mutex mutex;
    std::shared_ptr<ServiceWorld> fallback = std::make_shared<ServiceWorld>();
    std::vector<std::shared_ptr<ServiceWorld>> open;  // oldest first
    std::atomic<ServiceWorld*> current{fallback.get()};
    std::vector<std::function<void()>> openers;

    // Call with the mutex held.
    void Publish() { current.store(open.empty() ? fallback.get() : open.back().get()); }
};

Worlds& All() {
    static Worlds worlds;
    return worlds;
}

}  // namespace

ServiceWorld::~ServiceWorld() {
    // Newest first, so a state can still use those inserted before it while it is destroyed.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) slots_[*it].reset();
}

ServiceWorld& ServiceWorld::Current() { return *All().current.load(); }

std::shared_ptr<ServiceWorld> ServiceWorld::Pin() {
    Worlds& w = All();
    std::lock_guard lock(w.mutex);
    // The returned share keeps the world alive even if its scope ends meanwhile, which the plain
    // reference from Current does not.
    return w.open.empty() ? w.fallback : w.open.back();
}

void ServiceWorld::OnOpen(std::function<void()> open) {
    Worlds& w = All();
    std::lock_guard lock(w.mutex);
    w.openers.push_back(std::move(open));
}

size_t ServiceWorld::NextIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

ServiceWorld::Slot* ServiceWorld::Find(size_t index) {
    std::lock_guard lock(mutex_);
    return index < slots_.size() ? slots_[index].get() : nullptr;
}

ServiceWorld::Slot& ServiceWorld::Insert(size_t index, std::unique_ptr<Slot> made) {
    std::unique_ptr<Slot> lost;  // destroyed outside the lock
    std::lock_guard lock(mutex_);
    if (index >= slots_.size()) slots_.resize(index + 1);
    // Two threads may both miss in Find and each make a state; the first one inserted stays and
    // both callers get it.
    if (slots_[index]) {
        lost = std::move(made);
    } else {
        slots_[index] = std::move(made);
        order_.push_back(index);
    }
    return *slots_[index];
}

ServiceWorld::Scope::Scope() : world_(std::make_shared<ServiceWorld>()) {
    Worlds& w = All();
    std::vector<std::function<void()>> openers;
    {
        std::lock_guard lock(w.mutex);
        w.open.push_back(world_);
        w.Publish();
        openers = w.openers;
    }
    for (auto& open : openers) open();
}

ServiceWorld::Scope::~Scope() {
    Worlds& w = All();
    {
        std::lock_guard lock(w.mutex);
        // Searched for rather than popped, so scopes may close in any order.
        w.open.erase(std::find(w.open.begin(), w.open.end(), world_));
        w.Publish();
    }
    world_.reset();  // the states go now, or when the last pin lets go
}

}  // namespace eng
