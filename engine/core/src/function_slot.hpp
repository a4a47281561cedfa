#pragma once
// A replaceable callback that any thread may read while another replaces it.
//
// Readers take a reference-counted copy under a short lock and call it outside the lock, so a
// replacement never destroys a callback that is still running.

#include <functional>
#include <memory>
#include <mutex>

namespace eng::detail {

template <typename Signature>
class FunctionSlot {
public:
    using Function = std::function<Signature>;

    // Installs `fn`; an empty function clears the slot.
    void Set(Function fn) {
        auto next = fn ? std::make_shared<const Function>(std::move(fn)) : nullptr;
        std::lock_guard lock(mutex_);
        fn_ = std::move(next);
    }

    // The installed callback, or null.
    std::shared_ptr<const Function> Get() const {
        std::lock_guard lock(mutex_);
        return fn_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Function> fn_;
};

}  // namespace eng::detail
