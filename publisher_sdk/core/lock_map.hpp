#pragma once
// Per-key locks that the owning thread may re-enter, and a whole-table lock.
//
// A key is locked exactly while the table has an entry for it; the entry names the owning thread
// and how often that thread entered. LockKey is one level of holding: it takes the key in
// TryLock (or through LockMap::Lock, which spins with processor yields until it succeeds, with no
// time-out) and gives that level back in Dispose or its destructor. LockAll waits until no key is
// held and keeps new holders out meanwhile; a thread that already holds a key may still re-enter
// it, so it can finish and let go.
//
// A key must be released by the thread that locked it, and a holder must not wait for another
// thread that needs the same key (nor call LockAll: it would wait for itself).

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/threads/thread_id.hpp"

namespace Vesmar::VesmarCore {

template <class T, class Hash = std::hash<T>>
class LockMap;

/// One level of holding of one key.
template <class T, class Hash = std::hash<T>>
class LockKey {
public:
    /// A key lock of nobody.
    LockKey() = default;
    /// A lock of `key` in `lockMap` for the calling thread, not taken yet.
    LockKey(LockMap<T, Hash>& lockMap, T key)
        : lockMap_(&lockMap), key_(std::move(key)), threadId_(eng::CurrentThreadId()) {}
    LockKey(LockKey&& other) noexcept
        : lockMap_(std::exchange(other.lockMap_, nullptr)),
          key_(std::move(other.key_)),
          threadId_(other.threadId_),
          held_(std::exchange(other.held_, false)) {}
    LockKey& operator=(LockKey&& other) noexcept {
        if (this != &other) {
            Dispose();
            lockMap_ = std::exchange(other.lockMap_, nullptr);
            key_ = std::move(other.key_);
            threadId_ = other.threadId_;
            held_ = std::exchange(other.held_, false);
        }
        return *this;
    }
    LockKey(const LockKey&) = delete;
    LockKey& operator=(const LockKey&) = delete;
    /// Gives the level back when it is held.
    ~LockKey() { Dispose(); }

    /// Takes the key (or one more level of it, for its owner); false when another thread holds
    /// it, or when a whole-table lock is wanted and this thread does not hold the key yet.
    bool TryLock() {
        if (held_ || !lockMap_) return held_;
        held_ = lockMap_->Acquire(key_, threadId_);
        return held_;
    }
    /// Gives one level back; the key is free once its owner gave back every level.
    void Dispose() noexcept {
        if (!held_) return;
        held_ = false;
        lockMap_->Release(key_, threadId_);
    }

    /// True while this level is held.
    bool Held() const noexcept { return held_; }
    /// The key.
    const T& Key() const noexcept { return key_; }
    /// The thread that made this lock.
    eng::ThreadId ThreadId() const noexcept { return threadId_; }

private:
    LockMap<T, Hash>* lockMap_ = nullptr;
    T key_{};
    eng::ThreadId threadId_;
    bool held_ = false;
};

/// The held whole-table lock.
template <class T, class Hash = std::hash<T>>
class LockAllKey {
public:
    /// A whole-table lock of nobody.
    LockAllKey() = default;
    /// The held whole-table lock of `lockMap` (made by LockMap::LockAll).
    explicit LockAllKey(LockMap<T, Hash>& lockMap) : lockMap_(&lockMap) {}
    LockAllKey(LockAllKey&& other) noexcept : lockMap_(std::exchange(other.lockMap_, nullptr)) {}
    LockAllKey& operator=(LockAllKey&& other) noexcept {
        if (this != &other) {
            Dispose();
            lockMap_ = std::exchange(other.lockMap_, nullptr);
        }
        return *this;
    }
    LockAllKey(const LockAllKey&) = delete;
    LockAllKey& operator=(const LockAllKey&) = delete;
    /// Lets keys be taken again.
    ~LockAllKey() { Dispose(); }

    /// Lets keys be taken again.
    void Dispose() noexcept {
        if (lockMap_) std::exchange(lockMap_, nullptr)->UnlockAll();
    }

private:
    LockMap<T, Hash>* lockMap_ = nullptr;
};

template <class T, class Hash>
class LockMap {
public:
    LockMap() = default;
    LockMap(const LockMap&) = delete;
    LockMap& operator=(const LockMap&) = delete;

    /// Tries to take `key` for the calling thread; on success `lockKey` holds one level.
    bool TryLock(const T& key, LockKey<T, Hash>& lockKey) {
        LockKey<T, Hash> candidate(*this, key);
        if (!candidate.TryLock()) return false;
        lockKey = std::move(candidate);
        return true;
    }
    /// Takes `key` for the calling thread, yielding the processor between attempts.
    LockKey<T, Hash> Lock(const T& key) {
        LockKey<T, Hash> lockKey(*this, key);
        while (!lockKey.TryLock()) std::this_thread::yield();
        return lockKey;
    }
    /// Waits until no key is held, keeping new holders out, and holds the whole table.
    LockAllKey<T, Hash> LockAll() {
        {
            std::lock_guard lock(mutex_);
            ++lockAll_;
        }
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (dictionary_.empty()) break;
            }
            std::this_thread::yield();
        }
        return LockAllKey<T, Hash>(*this);
    }
    /// Frees `key` when the calling thread holds it, whatever its depth.
    void Unlock(const T& key) {
        std::lock_guard lock(mutex_);
        auto it = dictionary_.find(key);
        if (it != dictionary_.end() && it->second.owner == eng::CurrentThreadId()) dictionary_.erase(it);
    }
    /// Gives up one whole-table lock.
    void UnlockAll() {
        std::lock_guard lock(mutex_);
        if (lockAll_ > 0) --lockAll_;
    }
    /// True while some thread holds `key`.
    bool IsLocked(const T& key) const {
        std::lock_guard lock(mutex_);
        return dictionary_.contains(key);
    }

private:
    friend class LockKey<T, Hash>;
    struct Holder {
        eng::ThreadId owner;
        int32_t codeDepth = 0;
    };

    bool Acquire(const T& key, eng::ThreadId me) {
        std::lock_guard lock(mutex_);
        auto it = dictionary_.find(key);
        if (it == dictionary_.end()) {
            if (lockAll_ > 0) return false;
            it = dictionary_.emplace(key, Holder{me, 0}).first;
        }
        if (it->second.owner != me) return false;
        ++it->second.codeDepth;
        return true;
    }
    void Release(const T& key, eng::ThreadId me) noexcept {
        std::lock_guard lock(mutex_);
        auto it = dictionary_.find(key);
        if (it == dictionary_.end() || it->second.owner != me) return;
        if (--it->second.codeDepth <= 0) dictionary_.erase(it);
    }

    mutable std::mutex mutex_;
    std::unordered_map<T, Holder, Hash> dictionary_;
    int lockAll_ = 0;  // whole-table locks wanted or held
};

}  // namespace Vesmar::VesmarCore
