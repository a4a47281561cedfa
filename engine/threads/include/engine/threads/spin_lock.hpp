#pragma once
/// A spin lock that yields the processor between attempts.
///
/// Meant for very short critical sections touched from a few threads (per-key locks of
/// concurrent maps). Not re-entrant, not fair, no time-out. It meets the standard Lockable
/// requirements through the lower-case forwards, so std::lock_guard and std::scoped_lock work.

#include <atomic>
#include <thread>

namespace eng {

class SpinLock {
public:
    SpinLock() = default;
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    /// Spins, yielding between attempts, until the lock is held.
    void Lock() noexcept {
        while (!TryLock()) {
            while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    /// Takes the lock if it is free; true when it was taken.
    bool TryLock() noexcept { return !held_.exchange(true, std::memory_order_acquire); }
    /// Releases the lock; only the holder may call it.
    void Unlock() noexcept { held_.store(false, std::memory_order_release); }

    /// Lockable forwards for the standard lock guards.
    void lock() noexcept { Lock(); }
    /// Lockable forward of TryLock.
    bool try_lock() noexcept { return TryLock(); }
    /// Lockable forward of Unlock.
    void unlock() noexcept { Unlock(); }

private:
    std::atomic<bool> held_{false};
};

}  // namespace eng
