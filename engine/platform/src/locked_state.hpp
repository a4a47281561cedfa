#pragma once
// A value reachable from any thread through short locked calls.

#include <mutex>

#include "engine/core/service_world.hpp"

namespace eng::detail {

template <typename State>
class LockedState {
public:
    // Runs `f` on the state under the lock and returns its result.
    template <typename F>
    auto With(F f) {
        std::lock_guard lock(mutex_);
        return f(state_);
    }
private:
    std::mutex mutex_;
    State state_;
};

// The current world's `State`, reached through short locked calls from any thread.
template <typename State>
struct WorldLocked {
    template <typename F>
    auto With(F f) {
        const auto world = ServiceWorld::Pin();  // alive until the call ends
        return world->Get<LockedState<State>>().With(f);
    }
};

}  // namespace eng::detail
