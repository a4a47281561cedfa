#pragma once
/// Multicast events with listeners added and removed by token (C++ callables cannot be compared).
///
///     eng::Event<int> onValueChanged;
///     auto token = onValueChanged.Add([](int v) { ... });
///     onValueChanged.Invoke(3);
///     onValueChanged.Remove(token);
///
/// `Event` belongs to one thread (the main thread for everything in the scene). Invoke calls the
/// listeners present when it starts, in the order they were added; a listener removed during
/// the call is not called after its removal, one added during the call waits for the next
/// Invoke. An exception thrown by a listener is logged and the others still run.
/// `SyncEvent` is the same with a lock, for events that other threads subscribe to or raise;
/// its listeners are called outside the lock.
///
/// Copying an event copies its listeners' callables. When a component is copied by
/// Instantiate, a listener that captured a `Handle` by value therefore points at the copy's
/// object: wire template listeners through captured handles, never raw pointers.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"

namespace eng {

using ListenerToken = uint64_t;

namespace detail {
template <class... Args>
struct ListenerList {
    struct Entry {
        ListenerToken token;
        std::shared_ptr<std::function<void(Args...)>> fn;  // shared so a running call survives removal
        std::shared_ptr<bool> alive;
    };
    std::vector<Entry> entries;
    ListenerToken next = 1;

    ListenerList() = default;
    // A copy owns copies of the listeners (the callables themselves are copied), so removing
    // a listener from one never silences the other; tokens stay valid in both.
    ListenerList(const ListenerList& other) : next(other.next) { CopyFrom(other); }
    ListenerList& operator=(const ListenerList& other) {
        if (this != &other) {
            Clear();
            next = other.next;
            CopyFrom(other);
        }
        return *this;
    }
    ListenerList(ListenerList&&) noexcept = default;
    ListenerList& operator=(ListenerList&&) noexcept = default;

    void CopyFrom(const ListenerList& other) {
        entries.reserve(other.entries.size());
        for (const auto& e : other.entries)
            entries.push_back({e.token, std::make_shared<std::function<void(Args...)>>(*e.fn), std::make_shared<bool>(true)});
    }

    ListenerToken Add(std::function<void(Args...)> fn) {
        if (!fn) return 0;
        ListenerToken t = next++;
        entries.push_back({t, std::make_shared<std::function<void(Args...)>>(std::move(fn)), std::make_shared<bool>(true)});
        return t;
    }
    bool Remove(ListenerToken t) {
        auto it = std::find_if(entries.begin(), entries.end(), [t](const Entry& e) { return e.token == t; });
        if (it == entries.end()) return false;
        *it->alive = false;
        entries.erase(it);
        return true;
    }
    void Clear() {
        for (auto& e : entries) *e.alive = false;
        entries.clear();
    }
};

template <class... Args>
void CallAll(const std::vector<typename ListenerList<Args...>::Entry>& snapshot, Args... args) {
    for (const auto& e : snapshot) {
        if (!*e.alive) continue;
        CallLogged("Event listener", [&] { (*e.fn)(args...); });
    }
}
}  // namespace detail

template <class... Args>
class Event {
public:
    /// Adds a listener; returns its token (0 for an empty function, which is not added).
    ListenerToken Add(std::function<void(Args...)> fn) { return list_.Add(std::move(fn)); }
    /// Removes exactly the listener with `token`; false when there is none.
    bool Remove(ListenerToken token) { return list_.Remove(token); }
    /// Removes every listener.
    void RemoveAll() { list_.Clear(); }
    /// Number of listeners.
    size_t Count() const { return list_.entries.size(); }
    bool Empty() const { return list_.entries.empty(); }
    /// Calls every listener with `args`.
    void Invoke(Args... args) const {
        if (list_.entries.empty()) return;
        auto snapshot = list_.entries;
        detail::CallAll<Args...>(snapshot, args...);
    }

private:
    detail::ListenerList<Args...> list_;
};

template <class... Args>
class SyncEvent {
public:
    ListenerToken Add(std::function<void(Args...)> fn) {
        std::lock_guard lock(mutex_);
        return list_.Add(std::move(fn));
    }
    bool Remove(ListenerToken token) {
        std::lock_guard lock(mutex_);
        return list_.Remove(token);
    }
    void RemoveAll() {
        std::lock_guard lock(mutex_);
        list_.Clear();
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return list_.entries.size();
    }
    void Invoke(Args... args) const {
        std::vector<typename detail::ListenerList<Args...>::Entry> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = list_.entries;
        }
        detail::CallAll<Args...>(snapshot, args...);
    }

private:
    mutable std::mutex mutex_;
    detail::ListenerList<Args...> list_;
};

}  // namespace eng
