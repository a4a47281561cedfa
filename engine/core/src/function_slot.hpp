#pragma once
// A replaceable callback that any thread may call while another thread replaces it.
//
// Calls run under a shared lock and a replacement takes the exclusive lock, so once `Set`
// returns, the previous callback is neither running nor called again. That lets the owner of a
// callback that captures `this` clear it in its destructor and then go away safely.

#include <functional>
#include <optional>
#include <mutex>
#include <shared_mutex>

namespace eng::detail {

template <typename R>
class FunctionSlot {
public:
    using Function = std::function<R()>;

    // Installs `fn`; an empty function clears the slot. Waits for calls in progress.
    void Set(Function fn) {
        std::unique_lock lock(mutex_);
        fn_ = std::move(fn);
    }

    // The installed callback's result, or nothing when the slot is empty.
    std::optional<R> Call() const {
        std::shared_lock lock(mutex_);
        if (!fn_) return std::nullopt;
        return fn_();
    }

private:
    mutable std::shared_mutex mutex_;
    Function fn_;
};

}  // namespace eng::detail
