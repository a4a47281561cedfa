#pragma once
// A growable list with a public backing array and count, reused without freeing its slots.

#include <algorithm>
#include <utility>
#include <vector>

template <class T>
class BetterList {
public:
    /// The backing array; its length is the capacity. Slots at and after `size` hold stale items.
    std::vector<T> buffer;
    /// Number of items in use.
    int size = 0;

    T& operator[](int i) { return buffer[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return buffer[static_cast<size_t>(i)]; }

    /// Appends an item, growing the array when it is full.
    void Add(T item) {
        if (size == static_cast<int>(buffer.size())) AllocateMore();
        buffer[static_cast<size_t>(size++)] = std::move(item);
    }

    /// Removes the item at `index`, shifting the later ones down; an index out of range is ignored.
    void RemoveAt(int index) {
        if (index < 0 || index >= size) return;
        for (int i = index; i < size - 1; ++i) buffer[static_cast<size_t>(i)] = std::move(buffer[static_cast<size_t>(i + 1)]);
        --size;
        buffer[static_cast<size_t>(size)] = T{};
    }

    /// Forgets the items; the array keeps its slots as they were.
    void Clear() { size = 0; }

    T* begin() { return buffer.data(); }
    T* end() { return buffer.data() + size; }

private:
    // The first allocation holds 32 slots; after that the capacity doubles.
    void AllocateMore() { buffer.resize(std::max<size_t>(buffer.size() * 2, 32)); }
};
