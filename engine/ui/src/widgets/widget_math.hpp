#pragma once
// Small helpers shared by the widget sources: vector components by axis index, where a
// handle was grabbed, and the refusal of values that are not numbers.

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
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

/// True (with a warning naming `widget`, `what` and the node) when `v` is not a number, which a
/// widget refuses: it would spread into its rectangles and compare unequal to itself forever.
inline bool RefuseNaN(float v, const char* widget, const char* what, const Component& owner) {
    if (!std::isnan(v)) return false;
    const Node* n = owner.GetNode();
    Log::Warning(std::string(widget) + " " + (n ? n->Path() : std::string()) + ": a " + what +
                 " that is not a number was ignored");
    return true;
}

}  // namespace eng::widgetmath
