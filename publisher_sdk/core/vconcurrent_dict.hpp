#pragma once
// A concurrent map whose read-modify-write operations hold a per-key lock the owning thread may
// re-enter (LockMap), over a plain map behind a reader-writer lock.
//
// Compute, ComputeIfPresent, ComputeIfAbsent, the keyed store (Set) and Remove run under the
// key's lock, released on every exit (an exception from the caller's function is passed on
// after the release). The caller's function runs outside the map's own lock, so it may use the
// map again, even the same key from the same thread (the nested store takes the key again; the
// function's own result is stored after it). Clear runs under the whole-table lock and waits
// for keys other threads hold. Plain reads (TryGetValue, ContainsKey, Get, Count, Snapshot)
// never wait for key locks; they see an entry's old or new value.
//
// A "null" result removes the key: an empty shared_ptr, unique_ptr, optional or a null raw
// pointer. Values of other types are always stored (a 0 is stored, not removed).

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "publisher_sdk/core/lock_map.hpp"

namespace Vesmar::VesmarCore {

namespace detail {
template <class V>
struct NullableValue : std::false_type {
    static bool IsNull(const V&) { return false; }
};
template <class V>
struct NullableValue<std::shared_ptr<V>> : std::true_type {
    static bool IsNull(const std::shared_ptr<V>& v) { return !v; }
};
template <class V, class D>
struct NullableValue<std::unique_ptr<V, D>> : std::true_type {
    static bool IsNull(const std::unique_ptr<V, D>& v) { return !v; }
};
template <class V>
struct NullableValue<std::optional<V>> : std::true_type {
    static bool IsNull(const std::optional<V>& v) { return !v.has_value(); }
};
template <class V>
struct NullableValue<V*> : std::true_type {
    static bool IsNull(V* v) { return v == nullptr; }
};
}  // namespace detail

template <class K, class V, class Hash = std::hash<K>>
class VConcurrentDict {
public:
    VConcurrentDict() = default;
    /// A map holding `items` (a later duplicate key replaces an earlier one).
    explicit VConcurrentDict(std::vector<std::pair<K, V>> items) {
        for (auto& [key, value] : items) map_.insert_or_assign(std::move(key), std::move(value));
    }
    VConcurrentDict(const VConcurrentDict&) = delete;
    VConcurrentDict& operator=(const VConcurrentDict&) = delete;

    /// Under the key's lock: `fn(true, value)` when present, else `fn(false, V{})`; a null result
    /// removes the key, any other is stored. Returns the result.
    template <class F>
    V Compute(const K& key, F&& fn) {
        auto held = lockMap_.Lock(key);
        std::optional<V> current = Find(key);
        const bool present = current.has_value();
        V result = present ? std::invoke(fn, true, std::move(*current)) : std::invoke(fn, false, V{});
        Store(key, result);
        return result;
    }

    /// Under the key's lock: when present, stores `fn(value)` (a null result removes the key)
    /// and returns (true, result); when absent calls nothing and returns (false, V{}).
    template <class F>
    std::pair<bool, V> ComputeIfPresent(const K& key, F&& fn) {
        auto held = lockMap_.Lock(key);
        std::optional<V> current = Find(key);
        if (!current) return {false, V{}};
        V result = std::invoke(fn, std::move(*current));
        Store(key, result);
        return {true, std::move(result)};
    }

    /// Under the key's lock: when present returns (false, value) without calling anything; when
    /// absent stores a non-null `fn()` and returns (true, result).
    template <class F>
    std::pair<bool, V> ComputeIfAbsent(const K& key, F&& fn) {
        auto held = lockMap_.Lock(key);
        if (std::optional<V> current = Find(key)) return {false, std::move(*current)};
        V result = std::invoke(fn);
        if (!detail::NullableValue<V>::IsNull(result)) {
            std::unique_lock lock(mutex_);
            map_.insert_or_assign(key, result);
        }
        return {true, std::move(result)};
    }

    /// The keyed store, under the key's lock.
    void Set(const K& key, V value) {
        auto held = lockMap_.Lock(key);
        std::unique_lock lock(mutex_);
        map_.insert_or_assign(key, std::move(value));
    }
    /// The keyed read; throws std::out_of_range for a missing key.
    V Get(const K& key) const {
        std::shared_lock lock(mutex_);
        auto it = map_.find(key);
        if (it == map_.end()) throw std::out_of_range("VConcurrentDict: key not found");
        return it->second;
    }
    /// The value of `key` into `value`; false when absent.
    bool TryGetValue(const K& key, V& value) const {
        std::shared_lock lock(mutex_);
        auto it = map_.find(key);
        if (it == map_.end()) return false;
        value = it->second;
        return true;
    }
    /// True when `key` is present.
    bool ContainsKey(const K& key) const {
        std::shared_lock lock(mutex_);
        return map_.contains(key);
    }
    /// Number of entries.
    size_t Count() const {
        std::shared_lock lock(mutex_);
        return map_.size();
    }
    /// Copy of every entry (in no particular order).
    std::vector<std::pair<K, V>> Snapshot() const {
        std::shared_lock lock(mutex_);
        return {map_.begin(), map_.end()};
    }
    /// Removes `key` under its lock; true when something was removed.
    bool Remove(const K& key) {
        auto held = lockMap_.Lock(key);
        std::unique_lock lock(mutex_);
        return map_.erase(key) > 0;
    }
    /// Removes everything under the whole-table lock.
    void Clear() {
        auto all = lockMap_.LockAll();
        std::unique_lock lock(mutex_);
        map_.clear();
    }

private:
    std::optional<V> Find(const K& key) const {
        std::shared_lock lock(mutex_);
        auto it = map_.find(key);
        if (it == map_.end()) return std::nullopt;
        return it->second;
    }
    void Store(const K& key, const V& result) {
        std::unique_lock lock(mutex_);
        if (detail::NullableValue<V>::IsNull(result)) {
            map_.erase(key);
        } else {
            map_.insert_or_assign(key, result);
        }
    }

    LockMap<K, Hash> lockMap_;
    mutable std::shared_mutex mutex_;
    std::unordered_map<K, V, Hash> map_;
};

}  // namespace Vesmar::VesmarCore
