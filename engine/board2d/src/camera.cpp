/*
 * Converts points between screen and world by way of viewport space, and picks cameras from a list
 * kept in wake order. Awake adds a camera and OnDestroy removes it; disabled ones stay listed and
 * are filtered out by Main and All at each call. The pixel rectangle is computed from the screen
 * size on every use, so conversions follow a resize.
 */
#include "engine/board2d/camera.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/node.hpp"
#include "wake_list.hpp"

namespace eng {
namespace {

// A zero extent gives 0 in place of infinity or NaN; with orthographicSize 0, WorldToViewportPoint
// puts every finite point at 0.5, 0.5.
float SafeDiv(float a, float b) { return b != 0 ? a / b : 0; }

}  // namespace

void Camera::Awake() { detail::ListOf<Camera>().Append(this); }

void Camera::OnDestroy() { detail::ListOf<Camera>().Remove(this); }

float Camera::Aspect() const {
    if (aspectSet_) return aspect_;
    const Rect px = PixelRect();
    return px.height > 0 ? px.width / px.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
    // Written as a negation so that NaN is refused as well.
    if (!(aspect > 0)) {
        Log::Warning("Camera::SetAspect: the aspect must be above 0, ignored");
        return;
    }
    aspect_ = aspect;
    aspectSet_ = true;
}

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float x0 = Mathf::Clamp01(rect.XMin()), y0 = Mathf::Clamp01(rect.YMin());
    const float x1 = Mathf::Clamp01(rect.XMax()), y1 = Mathf::Clamp01(rect.YMax());
    // Edges are clamped, not the size: on an 800 pixel wide screen, x 0.5 with width 1 covers 400
    // to 800. Max keeps a negative width from producing a reversed rectangle.
    return Rect::MinMaxRect(x0 * w, y0 * h, Mathf::Max(x0, x1) * w, Mathf::Max(y0, y1) * h);
}

void Camera::SetPixelRect(const Rect& pixels) {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w <= 0 || h <= 0) {
        Log::Warning("Camera::SetPixelRect: the screen has no size, ignored");
        return;
    }
    // Stored unclamped; PixelRect clamps when it reads, so pixels outside the screen do not come
    // back.
    rect = Rect(pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h);
}

int Camera::PixelWidth() const { return static_cast<int>(Mathf::Round(PixelRect().width)); }

int Camera::PixelHeight() const { return static_cast<int>(Mathf::Round(PixelRect().height)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    // Maps 0..1 to -1..1 around the centre. With size 5 and aspect 2, viewport (1, 0.5) becomes
    // local (10, 0).
    const Vec3 local{(viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, viewport.z};
    const Node* n = GetNode();
    return n->Position() + n->Rotation() * local;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    const Node* n = GetNode();
    // Undoes ViewportToWorldPoint in reverse order: position first, then rotation.
    const Vec3 local = n->Rotation().Inverse() * (world - n->Position());
    return {SafeDiv(local.x, 2 * halfW) + 0.5f, SafeDiv(local.y, 2 * halfH) + 0.5f, local.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
    const Rect px = PixelRect();
    return {SafeDiv(screen.x - px.x, px.width), SafeDiv(screen.y - px.y, px.height), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
    const Rect px = PixelRect();
    return {px.x + viewport.x * px.width, px.y + viewport.y * px.height, viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Camera* Camera::Main() {
    Camera* found = nullptr;
    detail::ListOf<Camera>().ForEach([&](Camera* c) {
        if (c->main_ && c->IsActiveAndEnabled() && !c->IsBeingDestroyed()) found = c;
        // Turns false at the first match, so the earliest woken main camera wins.
        return found == nullptr;
    });
    return found;
}

std::vector<Camera*> Camera::All() {
    std::vector<Camera*> out;
    detail::ListOf<Camera>().ForEach([&](Camera* c) {
        if (c->IsActiveAndEnabled() && !c->IsBeingDestroyed()) out.push_back(c);
        return true;
    });
    return out;
}

}  // namespace eng
