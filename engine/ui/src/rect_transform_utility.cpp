/*
 * Converts between screen points and points on a rectangle's plane. A screen point becomes a ray,
 * the ray is taken into the rectangle's local space, and its meeting point with the plane is the
 * local point on which the world-point and containment queries build. With a null camera, screen
 * and world coordinates are the same.
 */
#include "engine/ui/rect_transform_utility.hpp"

#include "canvas_walk.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/rect_transform.hpp"

namespace eng {

void RectTransformUtility::ScreenPointToRay(const Camera* camera, Vec2 screenPoint, Vec3& origin, Vec3& direction) {
    if (camera) {
        origin = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
        direction = camera->GetNode()->Rotation() * Vec3::Forward();
    } else {
        origin = {screenPoint.x, screenPoint.y, 0};
        direction = Vec3::Forward();
    }
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec2& localPoint) {
    if (!rect) return false;
    Vec3 o, d;
    ScreenPointToRay(camera, screenPoint, o, d);
    const Node* n = rect->GetNode();
    const Vec3 lo = n->InverseTransformPoint(o);
    // Both ends of the ray are transformed as points and subtracted, so the node's translation
    // cancels while its rotation and scale stay in the direction.
    const Vec3 ld = n->InverseTransformPoint(o + d) - lo;
    return ui_detail::PlanePoint(lo, ld, localPoint);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec3& worldPoint) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    worldPoint = rect->GetNode()->TransformPoint({local.x, local.y, 0});
    return true;
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vec3& worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    const Vec3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

// A null rectangle, or a ray that yields no point on the plane, counts as not containing the
// point.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint,
                                                        const Camera* camera) {
    Vec2 local;
    return rect && ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect->GetRect().Contains(local);
}

}  // namespace eng
