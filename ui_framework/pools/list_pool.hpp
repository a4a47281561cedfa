#pragma once
// Free lists of one element type, handed out empty and taken back for reuse. Safe from any thread.

#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace Zembra::Util {

template <class T>
class ListPool {
public:
    using List = std::shared_ptr<std::vector<T>>;

    /// An empty list: a free one when there is one, else a new one.
    static List Claim() {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (s.pool.empty()) return std::make_shared<std::vector<T>>();
        List list = std::move(s.pool.back());
        s.pool.pop_back();
        s.inPool.erase(list.get());
        return list;
    }

    /// Takes a list back, emptied (its capacity is kept); a list already in the pool is not added twice.
    static void Release(const List& list) {
        if (!list) return;
        list->clear();
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.inPool.insert(list.get()).second) return;
        s.pool.push_back(list);
    }

    /// Number of free lists (tests).
    static size_t FreeCount() {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        return s.pool.size();
    }

private:
    struct Statics {
        std::mutex mutex;
        std::vector<List> pool;
        std::unordered_set<const std::vector<T>*> inPool;
    };
    // Made when the element type is first used; one lock per element type.
    static Statics& State() {
        static Statics s;
        return s;
    }
};

}  // namespace Zembra::Util
