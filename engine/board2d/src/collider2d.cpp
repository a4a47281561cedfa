/*
 * Answers geometry questions about circle and box colliders in world space, taking position,
 * rotation and scale from the owning node at each call, so nothing has to be refreshed when a node
 * moves. Awake puts a collider into the process-wide list and OnDestroy takes it out. The shape
 * methods use the node without a null check, so callers ask IsQueryable first.
 */
#include "engine/board2d/collider2d.hpp"

#include <cmath>

#include "wake_list.hpp"
#include "engine/scene/node.hpp"

namespace eng {
namespace {
uint64_t g_serial = 0;
}  // namespace

Collider2D::Collider2D() : serial_(++g_serial) {}

// A copy takes a fresh serial, so it sorts as a newly created collider and not beside its source.
Collider2D::Collider2D(const Collider2D& other) : Component(other), offset(other.offset), serial_(++g_serial) {}

// Keyed by creation serial, so a collider that wakes late still lands ahead of younger ones.
void Collider2D::Awake() { detail::ListOf<Collider2D>().Insert(this, serial_); }

void Collider2D::OnDestroy() { detail::ListOf<Collider2D>().Remove(this); }

bool Collider2D::IsQueryable() const noexcept {
    const Node* n = GetNode();
    return IsActiveAndEnabled() && !IsBeingDestroyed() && n && !n->IsBeingDestroyed();
}

Vec2 Collider2D::WorldCenter() const {
    const Vec3 p = GetNode()->TransformPoint(Vec3{offset.x, offset.y, 0});
    return {p.x, p.y};
}

float Collider2D::WorldAngle() const { return GetNode()->Rotation().EulerAngles().z * Mathf::Deg2Rad; }

// ---- circle ----

float CircleCollider2D::WorldRadius() const {
    const Vec3 s = GetNode()->LossyScale();
    // A circle stays a circle under uneven scale: radius 0.5 with scale (2, -3) gives 1.5.
    return radius * Mathf::Max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapsCircle(Vec2 center, float r) const {
    const float reach = WorldRadius() + Mathf::Max(r, 0.0f);
    return (center - WorldCenter()).SqrMagnitude() <= reach * reach;
}

bool CircleCollider2D::OverlapPoint(Vec2 point) const {
    const float r = WorldRadius();
    return (point - WorldCenter()).SqrMagnitude() <= r * r;
}

Bounds CircleCollider2D::GetBounds() const {
    const Vec2 c = WorldCenter();
    const float d = 2 * WorldRadius();
    return Bounds(Vec3{c.x, c.y, 0}, Vec3{d, d, 0});
}

// ---- box ----

Vec2 BoxCollider2D::WorldHalfSize() const {
    const Vec3 s = GetNode()->LossyScale();
    return {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2};
}

namespace {
// `p` relative to the box centre, in the box's own axes.
Vec2 ToBoxFrame(Vec2 p, Vec2 center, float angle) {
    const Vec2 d = p - center;
    const float c = std::cos(angle), s = std::sin(angle);
    // Rotates by minus the angle. With a box turned 90 degrees, an offset of (0, 1) becomes (1,
    // 0).
    return {d.x * c + d.y * s, -d.x * s + d.y * c};
}
}  // namespace

bool BoxCollider2D::OverlapsCircle(Vec2 center, float r) const {
    const Vec2 half = WorldHalfSize();
    const Vec2 local = ToBoxFrame(center, WorldCenter(), WorldAngle());
    // A centre inside the box clamps to itself, so the distance is 0 and even a zero radius
    // overlaps.
    const Vec2 nearest{Mathf::Clamp(local.x, -half.x, half.x), Mathf::Clamp(local.y, -half.y, half.y)};
    const float rr = Mathf::Max(r, 0.0f);
    return (local - nearest).SqrMagnitude() <= rr * rr;
}

bool BoxCollider2D::OverlapPoint(Vec2 point) const {
    const Vec2 half = WorldHalfSize();
    const Vec2 local = ToBoxFrame(point, WorldCenter(), WorldAngle());
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y;
}

Bounds BoxCollider2D::GetBounds() const {
    const Vec2 half = WorldHalfSize(), c = WorldCenter();
    const float a = WorldAngle(), cs = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
    // Half extents of the axis-aligned box around the turned one: half size (2, 1) at 90 degrees
    // gives (1, 2).
    const Vec2 ext{half.x * cs + half.y * sn, half.x * sn + half.y * cs};
    return Bounds(Vec3{c.x, c.y, 0}, Vec3{2 * ext.x, 2 * ext.y, 0});
}

}  // namespace eng
