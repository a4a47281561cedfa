#pragma once
// NameSet: a set of character names that keeps the order in which they were added (the card
// strip of the first level follows it).

#include <algorithm>
#include <string>
#include <vector>

class NameSet {
public:
    /// Adds `name` unless present; true when it was added.
    bool Add(const std::string& name) {
        if (Contains(name)) return false;
        items_.push_back(name);
        return true;
    }
    bool Contains(const std::string& name) const {
        return std::find(items_.begin(), items_.end(), name) != items_.end();
    }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    const std::vector<std::string>& Items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::string> items_;
};
