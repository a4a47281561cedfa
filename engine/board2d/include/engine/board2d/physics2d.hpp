#pragma once
/// 2D physics queries over the colliders of the scene.
///
/// Order of results: colliders are listed in the order they were created (CreationOrder), so
/// two colliders at the same distance always come back in the same order, the older first.
/// Only queryable colliders count (enabled, node active, nothing being destroyed), and only
/// those whose node layer is in `layerMask` (bit `1 << layer`; layers 0..31).
/// Queries read the current transforms; there is no simulation step. Main thread only.

#include "engine/board2d/collider2d.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Physics2D {
public:
    /// Every layer.
    static constexpr int kAllLayers = ~0;
    /// The mask bit of `layer` (0 outside 0..31).
    static constexpr int LayerToMask(int layer) noexcept {
        return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
    }

    /// Writes up to `capacity` colliders overlapping the circle into `results`, in creation order;
    /// returns how many were written. Entries past the count are left as they were.
    static int OverlapCircle(Vec2 center, float radius, int layerMask, Collider2D** results, int capacity);
    /// The first collider (in creation order) overlapping the circle, or null.
    static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers);
    /// Writes up to `capacity` colliders containing `point` into `results`; returns the count.
    static int OverlapPoint(Vec2 point, int layerMask, Collider2D** results, int capacity);
    /// The first collider (in creation order) containing `point`, or null.
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
};

}  // namespace eng
