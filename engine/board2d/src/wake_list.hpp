#pragma once
// A list of components kept in a chosen order (the order they woke, or a creation number), held
// by handle so that an entry whose component is gone reads as absent and is dropped.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/object.hpp"

namespace eng::detail {

template <class T>
class WakeList {
public:
    /// Adds `c` after every entry whose key is not larger (keys: wake order or creation number).
    void Insert(T* c, uint64_t key) {
        auto it = std::upper_bound(items_.begin(), items_.end(), key,
                                   [](uint64_t k, const Entry& e) { return k < e.first; });
        items_.insert(it, Entry{key, Handle<T>(c)});
    }
    /// Adds `c` last (wake order).
    void Append(T* c) { Insert(c, ++wakes_); }
    void Remove(const T* c) {
        items_.erase(std::remove_if(items_.begin(), items_.end(),
                                    [c](const Entry& e) { return e.second.Get() == c || e.second.IsAbsent(); }),
                     items_.end());
    }
    /// Calls `f(T*)` for each live entry in order until it returns false.
    template <class F>
    void ForEach(F&& f) {
        bool stale = false;
        for (size_t i = 0; i < items_.size(); ++i) {
            T* t = items_[i].second.Get();
            if (!t) {
                stale = true;
                continue;
            }
            if (!f(t)) break;
        }
        if (stale)
            items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Entry& e) { return e.second.IsAbsent(); }),
                         items_.end());
    }

private:
    using Entry = std::pair<uint64_t, Handle<T>>;
    std::vector<Entry> items_;
    uint64_t wakes_ = 0;
};

/// The process-wide list of T.
template <class T>
WakeList<T>& ListOf() {
    static WakeList<T> list;
    return list;
}

}  // namespace eng::detail
