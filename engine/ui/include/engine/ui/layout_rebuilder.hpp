#pragma once
/// When layout passes run, and the tracker of properties a layout drives.
///
/// `MarkLayoutForRebuild(rect)` queues the layout root of `rect`: the topmost of the unbroken
/// chain of active layout groups above it (or `rect` itself). Queued roots are rebuilt once per
/// frame at FramePhase::AfterLateUpdate (shallow roots first), and at once by
/// `Canvas::ForceUpdateCanvases`. `ForceRebuildLayoutImmediate(rect)` runs a full pass over
/// `rect` now. A mark made while a pass runs is ignored for that pass's own root (the pass
/// already sets everything it reaches); any other root it marks, such as a group below a plain
/// rectangle that the pass resized, is queued and, in the layout step, rebuilt right after the
/// roots before it (a few rounds at most; a layout that keeps changing goes on at the next step).
/// Layout groups also notice, at the frame's layout step, when their list of children changed
/// (added, removed, activated, deactivated or reordered) and rebuild.

#include <cstddef>
#include <cstdint>

namespace eng {

class RectTransform;
class Object;

class LayoutRebuilder {
public:
    /// Queues the layout root of `rect` for the next layout step.
    static void MarkLayoutForRebuild(RectTransform* rect);
    /// Runs a full layout pass over `rect` and its subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    /// Rebuilds every queued root now.
    static void RebuildPending();
    /// True while a layout pass runs.
    static bool IsRebuilding() noexcept;
    /// Number of queued roots (for tests).
    static size_t PendingCount();
};

/// The properties of a rectangle that a layout controller sets.
enum class DrivenTransformProperties : uint32_t {
    None = 0,
    AnchoredPositionX = 1 << 1,
    AnchoredPositionY = 1 << 2,
    AnchorMinX = 1 << 3,
    AnchorMinY = 1 << 4,
    AnchorMaxX = 1 << 5,
    AnchorMaxY = 1 << 6,
    SizeDeltaX = 1 << 7,
    SizeDeltaY = 1 << 8,
    PivotX = 1 << 9,
    PivotY = 1 << 10,
    AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
    Anchors = AnchorMinX | AnchorMinY | AnchorMaxX | AnchorMaxY,
    SizeDelta = SizeDeltaX | SizeDeltaY,
    All = 0x7fe
};

constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
    return DrivenTransformProperties(uint32_t(a) | uint32_t(b));
}

/// Records which controller drives which rectangle properties. Without an editor there is
/// nothing to lock, so it only keeps the calls apart; it is here so layout code reads as usual.
class DrivenRectTransformTracker {
public:
    /// Notes that `driver` drives `props` of `rect`.
    void Add(const Object* driver, RectTransform* rect, DrivenTransformProperties props) {
        (void)driver;
        (void)rect;
        (void)props;
    }
    /// Forgets every entry.
    void Clear() {}
};

}  // namespace eng
