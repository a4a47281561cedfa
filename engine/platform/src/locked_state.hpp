#pragma once
// A value reachable from any thread through short locked calls.

#include <mutex>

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
    // Restores the default-constructed state.
    void Reset() {
        std::lock_guard lock(mutex_);
        state_ = State{};
    }

private:
    std::mutex mutex_;
    State state_;
};

}  // namespace eng::detail
