#pragma once
// Walks over the canvases in draw order: the list a renderer draws and the raycast that picks
// the topmost graphic under a screen point.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/event_data.hpp"

namespace eng {

class Graphic;

namespace ui_detail {

/// Every drawn graphic, first drawn first.
void CollectDrawOrder(std::vector<Graphic*>& out);
/// Every raycast target under the screen point, topmost first.
void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);
/// The point where a line (origin o, direction d, in a node's own space) meets its z = 0 plane.
bool PlanePoint(const Vec3& o, const Vec3& d, Vec2& out);

}  // namespace ui_detail
}  // namespace eng
