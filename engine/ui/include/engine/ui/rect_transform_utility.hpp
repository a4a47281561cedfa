#pragma once
/// Conversions between screen points and rectangles.
///
/// A screen point is seen through a camera (null: an overlay canvas, where world x and y are
/// screen pixels): it becomes the line of sight through that pixel, which meets the
/// rectangle's plane at one point.

#include "engine/core/math.hpp"

namespace eng {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    /// The point of `rect`'s own space under the screen point; false when the line of sight is
    /// parallel to the rectangle's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint, const Camera* camera,
                                                   Vec2& localPoint);
    /// The world point on `rect`'s plane under the screen point.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screenPoint, const Camera* camera,
                                                   Vec3& worldPoint);
    /// The screen point of a world point (x and y of the camera's conversion; overlay: the point itself).
    static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& worldPoint);
    /// True when the screen point lies in `rect` (lower edges included, upper edges excluded).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint, const Camera* camera = nullptr);
    /// The line of sight through a screen point, in world space.
    static void ScreenPointToRay(const Camera* camera, Vec2 screenPoint, Vec3& origin, Vec3& direction);
};

}  // namespace eng
