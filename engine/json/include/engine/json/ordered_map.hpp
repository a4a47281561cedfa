#pragma once
/// OrderedMap: a map that iterates in insertion order, for record fields whose JSON object
/// must keep its member order (reward amounts, per-language names).
///
/// Entries live in one vector and are found by a linear search, which suits the small maps of
/// records (tens of entries). Copyable, movable and comparable like the standard containers.
/// Keys must not be changed through iterators.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace eng {

template <class T>
struct JsonTraits;

template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    /// The entries in the given order; later duplicates of a key are dropped.
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& e : entries) emplace(e.first, e.second);
    }

    /// First entry.
    iterator begin() { return entries_.begin(); }
    /// Past the last entry.
    iterator end() { return entries_.end(); }
    /// First entry.
    const_iterator begin() const { return entries_.begin(); }
    /// Past the last entry.
    const_iterator end() const { return entries_.end(); }

    /// Number of entries.
    size_t size() const { return entries_.size(); }
    /// True without entries.
    bool empty() const { return entries_.empty(); }
    /// Removes every entry.
    void clear() { entries_.clear(); }
    /// Room for `n` entries.
    void reserve(size_t n) { entries_.reserve(n); }

    /// The entry of `key`, or end().
    template <class K>
    iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    /// The entry of `key`, or end().
    template <class K>
    const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    /// True when `key` has an entry.
    template <class K>
    bool contains(const K& key) const {
        return find(key) != end();
    }
    /// 1 when `key` has an entry, else 0.
    template <class K>
    size_t count(const K& key) const {
        return contains(key) ? 1 : 0;
    }

    /// The value of `key`; throws std::out_of_range when absent (like std::map::at).
    template <class K>
    Value& at(const K& key) {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap::at");
        return it->second;
    }
    /// The value of `key`; throws std::out_of_range when absent.
    template <class K>
    const Value& at(const K& key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap::at");
        return it->second;
    }

    /// The value of `key`, appended with a default value when absent.
    Value& operator[](const Key& key) {
        auto it = find(key);
        if (it != end()) return it->second;
        entries_.emplace_back(key, Value{});
        return entries_.back().second;
    }

    /// Appends `key` -> `value` unless `key` has an entry; the entry and whether it was added.
    template <class V>
    std::pair<iterator, bool> emplace(Key key, V&& value) {
        auto it = find(key);
        if (it != end()) return {it, false};
        entries_.emplace_back(std::move(key), Value(std::forward<V>(value)));
        return {std::prev(entries_.end()), true};
    }

    /// Sets the value of `key`, appending it when absent.
    template <class V>
    std::pair<iterator, bool> insert_or_assign(Key key, V&& value) {
        auto it = find(key);
        if (it != end()) {
            it->second = std::forward<V>(value);
            return {it, false};
        }
        entries_.emplace_back(std::move(key), Value(std::forward<V>(value)));
        return {std::prev(entries_.end()), true};
    }

    /// Removes the entry of `key`; 1 when there was one. Later entries keep their order.
    template <class K>
    size_t erase(const K& key) {
        auto it = find(key);
        if (it == end()) return 0;
        entries_.erase(it);
        return 1;
    }
    /// Removes the entry at `it`; the entry after it.
    iterator erase(const_iterator it) { return entries_.erase(it); }

    /// Same entries in the same order.
    bool operator==(const OrderedMap&) const = default;

private:
    // The JSON traits fill and write maps of any size from keys they know to be distinct.
    template <class T>
    friend struct JsonTraits;
    /// Appends `key` -> `value` without looking for an earlier entry of `key`.
    void AppendDistinct(Key key, Value value) { entries_.emplace_back(std::move(key), std::move(value)); }

    std::vector<value_type> entries_;
};

}  // namespace eng
