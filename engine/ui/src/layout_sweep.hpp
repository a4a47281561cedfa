#pragma once
// The children a layout group places in one sweep. Placing a child runs its hooks, which may
// destroy or move any node, the group included. While the layout tree is unchanged (its epoch
// has not moved) the children are read as they were; after a change each one is looked up
// again by handle, and one that is gone or was moved away reads as null.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/node.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui_state.hpp"

namespace eng::ui_detail {

class SweepChildren {
public:
    SweepChildren(LayoutGroup& group, const std::vector<RectTransform*>& children)
        : group_(&group),
          own_(group.GetNode()),
          raw_(children),
          held_(children.begin(), children.end()),
          epoch_(LayoutTreeEpoch()) {}

    size_t size() const noexcept { return raw_.size(); }
    /// False once the group is gone: the sweep must not touch it any more.
    bool GroupAlive() const { return LayoutTreeEpoch() == epoch_ || static_cast<bool>(group_); }
    /// Child `i`, or null when it was destroyed or moved away since the sweep began.
    RectTransform* operator[](size_t i) const {
        if (LayoutTreeEpoch() == epoch_) return raw_[i];
        RectTransform* c = held_[i].Get();
        return c && c->GetNode()->Parent() == own_ ? c : nullptr;
    }

private:
    Handle<LayoutGroup> group_;
    const Node* own_;
    std::vector<RectTransform*> raw_;
    std::vector<Handle<RectTransform>> held_;
    uint64_t epoch_;
};

}  // namespace eng::ui_detail
