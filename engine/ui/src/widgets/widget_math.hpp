#pragma once
// Small helpers shared by the widget sources: vector components by axis index, and where a
// handle was grabbed.

#include "engine/core/math.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace eng::widgetmath {

/// Component `axis` (0 x, 1 y) of `v`.
inline float Get(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
/// Writable component `axis` (0 x, 1 y) of `v`.
inline float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
/// Component `axis` (0 x, 1 y, 2 z) of `v`.
inline float Get(const Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
/// Writable component `axis` (0 x, 1 y, 2 z) of `v`.
inline float& At(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

/// When the screen point lies on `handle`, sets `offset` to the point's distance from the
/// handle's centre (in the handle's space) and returns true; else leaves it and returns false.
inline bool GrabOffset(const RectTransform* handle, Vec2 screenPoint, const Camera* camera, Vec2& offset) {
    Vec2 local;
    if (!handle || !RectTransformUtility::RectangleContainsScreenPoint(handle, screenPoint, camera) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, screenPoint, camera, local))
        return false;
    offset = local - handle->GetRect().Center();
    return true;
}

}  // namespace eng::widgetmath
