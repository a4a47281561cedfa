#pragma once
// A concurrent first-in first-out queue with drain-all, and a size-capped variant.
//
// Every operation takes a short lock, so any thread may use the queue. VLimitQueue drops its
// oldest item only when the count already exceeds the cap before an append: a queue capped at
// 100 holds at most 101 items.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace Vesmar::VesmarCore {

template <class T>
class VQueue {
public:
    VQueue() = default;
    VQueue(const VQueue&) = delete;
    VQueue& operator=(const VQueue&) = delete;
    virtual ~VQueue() = default;

    /// Appends `item`.
    virtual void Enqueue(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    /// Appends `items` in order, each through Enqueue.
    void EnqueueAll(std::vector<T> items) {
        for (auto& item : items) Enqueue(std::move(item));
    }
    /// Takes the oldest item into `item`; false when the queue is empty.
    bool TryDequeue(T& item) {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return false;
        item = std::move(items_.front());
        items_.pop_front();
        return true;
    }
    /// Copies the oldest item into `item` without taking it; false when the queue is empty.
    bool TryPeek(T& item) const {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return false;
        item = items_.front();
        return true;
    }
    /// Takes every item, oldest first.
    std::vector<T> Clear() {
        std::lock_guard lock(mutex_);
        std::vector<T> out(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()));
        items_.clear();
        return out;
    }
    /// Copy of the items, oldest first, leaving them queued.
    std::vector<T> ToArray() const {
        std::lock_guard lock(mutex_);
        return {items_.begin(), items_.end()};
    }
    /// Number of items.
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }
    /// True without items.
    bool IsEmpty() const { return Count() == 0; }

protected:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

template <class T>
class VLimitQueue : public VQueue<T> {
public:
    /// A queue capped at `maxSize` (it holds at most `maxSize` + 1 items).
    explicit VLimitQueue(int32_t maxSize) : maxSize_(maxSize) {}

    /// Drops the oldest item when the count already exceeds the cap, then appends `item`.
    void Enqueue(T item) override {
        std::lock_guard lock(this->mutex_);
        if (this->items_.size() > static_cast<size_t>(maxSize_ < 0 ? 0 : maxSize_)) this->items_.pop_front();
        this->items_.push_back(std::move(item));
    }
    /// The cap.
    int32_t MaxSize() const noexcept { return maxSize_; }

private:
    int32_t maxSize_;
};

}  // namespace Vesmar::VesmarCore
