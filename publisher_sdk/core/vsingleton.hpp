#pragma once
// Lazily made singletons: a plain one, and a component living on the SDK host.
//
// VSingleton<T>::Instance makes T with its parameterless constructor on first use, once per
// process: threads that reach it at the same time all get the one instance. The instance is
// never destroyed (workers may still use it while the process ends), except by ResetForTests.

#include <atomic>
#include <mutex>

namespace Vesmar::VesmarCore {

template <class T>
class VSingleton {
public:
    /// The one instance, made on first use.
    static T& Instance() {
        if (T* made = instance_.load(std::memory_order_acquire)) return *made;
        std::lock_guard lock(mutex_);
        T* made = instance_.load(std::memory_order_relaxed);
        if (!made) {
            made = new T();
            instance_.store(made, std::memory_order_release);
        }
        return *made;
    }
    /// True once the instance was made.
    static bool HasInstance() noexcept { return instance_.load() != nullptr; }
    /// Destroys the instance so the next use makes a new one (tests; no other thread may use it).
    static void ResetForTests() {
        std::lock_guard lock(mutex_);
        delete instance_.exchange(nullptr);
    }

protected:
    VSingleton() = default;

private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::mutex mutex_;
};

}  // namespace Vesmar::VesmarCore
