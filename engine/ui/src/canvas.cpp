/*
 * Finds the canvas that governs a node by walking up the parent chain, and sizes and places the
 * rectangle of root canvases. Render mode, camera and scale are read from the topmost enabled
 * canvas, so values set on a nested canvas are stored but have no effect while it stays nested.
 * The setters, enabling and reparenting all lead to `UpdatePlacement`, which they call only on a
 * root.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "canvas_walk.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_kinds.hpp"
#include "ui_state.hpp"

namespace eng {

namespace {

bool Counts(const Canvas* c) { return c && c->Enabled() && !c->IsBeingDestroyed(); }

Canvas* EnabledCanvasOn(const Node* n) {
    for (auto& c : n->Components())
        if (ui_detail::Is(c.get(), ui_detail::kCanvas))
            if (auto* canvas = static_cast<Canvas*>(c.get()); Counts(canvas)) return canvas;
    return nullptr;
}

}  // namespace

Canvas* Canvas::Of(const Node* node) {
    for (const Node* n = node; n; n = n->Parent())
        if (Canvas* c = EnabledCanvasOn(n)) return c;
    return nullptr;
}

// The walk starts at the parent, so this canvas's own enabled state plays no part in the answer.
bool Canvas::IsRootCanvas() const {
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (EnabledCanvasOn(n)) return false;
    return true;
}

// Each enabled canvas met on the way up replaces the last, so the topmost wins; with none above,
// the result is this canvas, even when disabled.
Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (Canvas* c = EnabledCanvasOn(n)) root = c;
    return root;
}

Canvas* Canvas::SortingCanvas() const {
    for (const Node* n = GetNode(); n; n = n->Parent())
        if (Canvas* c = EnabledCanvasOn(n); c && (c->overrideSorting_ || c->IsRootCanvas())) return c;
    // Reached when the walk meets no enabled canvas, for example when this one is disabled and has
    // none above it.
    return RootCanvas();
}

RenderMode Canvas::GetRenderMode() const { return RootCanvas()->renderMode_; }

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    if (IsActiveAndEnabled() && IsRootCanvas()) UpdatePlacement();
}

Camera* Canvas::WorldCamera() const {
    const Canvas* root = RootCanvas();
    return root->renderMode_ == RenderMode::ScreenSpaceCamera ? root->camera_.Get() : nullptr;
}

void Canvas::SetWorldCamera(Camera* camera) {
    camera_ = camera;
    if (IsActiveAndEnabled() && IsRootCanvas()) UpdatePlacement();
}

void Canvas::SetPlaneDistance(float d) {
    planeDistance_ = d;
    if (IsActiveAndEnabled() && IsRootCanvas()) UpdatePlacement();
}

float Canvas::ScaleFactor() const { return RootCanvas()->scaleFactor_; }

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated test so that NaN is rejected along with zero and negatives;
    // `UpdatePlacement` divides by this factor.
    if (!(factor > 0)) {
        Log::Warning("Canvas: a scale factor must be above 0; kept " + std::to_string(scaleFactor_));
        return;
    }
    scaleFactor_ = factor;
    if (IsActiveAndEnabled() && IsRootCanvas()) UpdatePlacement();
}

Rect Canvas::PixelRect() const {
    if (Camera* cam = WorldCamera()) return cam->PixelRect();
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// Canvas size is pixels divided by scale: 1920x1080 at scale 2 gives 960x540 units.
void Canvas::UpdatePlacement() {
    Node* n = GetNode();
    RectTransform* rt = ui_detail::RectOf(n);
    if (!rt) rt = n->AddComponent<RectTransform>();
    if (!rt) return;
    const Rect pixels = PixelRect();
    if (auto* scaler = n->GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled()) {
        const float f = scaler->ComputeScaleFactor(pixels.Size());
        // Overwrites any factor set by hand; an unusable result keeps the previous one.
        if (f > 0 && std::isfinite(f)) scaleFactor_ = f;
    }
    const float s = scaleFactor_;
    const Vec2 size{pixels.width / s, pixels.height / s};
    Camera* cam = WorldCamera();
    if (cam && pixels.height > 0) {
        const Node* cn = cam->GetNode();
        const Quat rot = cn->Rotation();
        const Vec3 pos = cn->Position() + rot * Vec3{0, 0, planeDistance_};
        // An orthographic view is twice `orthographicSize` high. With size 5 and 1080 pixels, a
        // pixel is 10/1080 world units; at scale 2 a canvas unit is twice that, so 540 units fill
        // the view.
        const float worldPerPixel = 2 * cam->orthographicSize / pixels.height;
        rt->DriveAsRootCanvas(size, pos, rot, worldPerPixel * s);
    } else {
        // Without a camera one world unit is one pixel, and the canvas is centred on the screen.
        rt->DriveAsRootCanvas(size, {pixels.width / 2, pixels.height / 2, 0}, Quat::Identity(), s);
    }
}

void Canvas::OnEnable() {
    UISystem::EnsureAttached();
    RegisterHandle(UI().canvases, this);
    // Nested canvases skip `UpdatePlacement`, so their rectangle has to be added here.
    if (!GetNode()->GetComponent<RectTransform>()) GetNode()->AddComponent<RectTransform>();
    if (IsRootCanvas()) UpdatePlacement();
}

void Canvas::OnDisable() { UnregisterHandle(UI().canvases, this); }

void Canvas::OnTransformParentChanged() {
    if (IsActiveAndEnabled() && IsRootCanvas()) UpdatePlacement();
}

void Canvas::ForceUpdateCanvases() {
    UISystem::UpdateCanvases();
    LayoutRebuilder::RebuildPending();
}

std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    for (auto& h : UI().canvases)
        if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() {
    std::vector<Graphic*> out;
    ui_detail::CollectDrawOrder(out);
    return out;
}

float CanvasScaler::ComputeScaleFactor(Vec2 pixelSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Keeps zero and negative sizes out of the division and the logarithm.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || pixelSize.x <= 0 || pixelSize.y <= 0)
        return scaleFactor;
    const float logW = std::log2(pixelSize.x / referenceResolution.x);
    const float logH = std::log2(pixelSize.y / referenceResolution.y);
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blends the ratios as powers of two, so opposite changes cancel: twice the reference width
    // and half its height give logs 1 and -1, and a match of 0.5 yields scale 1. A match of 0
    // follows width alone, 1 height alone.
    return std::pow(2.0f, logW + (logH - logW) * m);
}

}  // namespace eng
