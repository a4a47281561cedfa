#pragma once
/// Canvases: the roots of UI trees, how they map onto the screen, and their draw order.
///
/// A root canvas (one with no enabled canvas above it) drives its own rect transform:
///   - ScreenSpaceOverlay: one canvas unit is `1 / scaleFactor` screen pixels; the rectangle is
///     the whole screen, centred on (width / 2, height / 2) in world space, so world x and y are
///     screen pixels.
///   - ScreenSpaceCamera with a camera: the rectangle fills the camera's pixel rectangle and sits
///     `planeDistance` in front of the camera, scaled so that a canvas point lies at the world x
///     and y the camera shows at that screen point. An element's world position is therefore a
///     position on the 2D board the same camera looks at. Without a camera it behaves as an
///     overlay canvas.
/// The placement follows the screen, the camera and the scale factor at every UI step (before
/// event dispatch and after the late update), when the render mode, camera or scale factor is
/// set, and in `ForceUpdateCanvases`.
///
/// Draw order (what a renderer walks, and what raycasts test in reverse): sorting canvases are
/// the root canvases and the nested canvases with `overrideSorting`. They are ordered by render
/// mode (camera canvases by camera depth first, overlay canvases after all of them), then by
/// sorting layer, then by sorting order, then by hierarchy order. Inside a sorting canvas the
/// graphics follow hierarchy order (parents before children, siblings in order); a nested
/// sorting canvas takes its subtree out to its own place. Inactive nodes, disabled graphics and
/// disabled nested canvases are not drawn.

#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace eng {

class Camera;
class Graphic;
class RectMask2D;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public UIBehaviour {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    /// The render mode (a nested canvas reports its root's).
    RenderMode GetRenderMode() const;
    /// Sets the render mode (root canvases use it) and re-places the canvas.
    void SetRenderMode(RenderMode mode);
    /// The camera of a ScreenSpaceCamera canvas (a nested canvas reports its root's), or null.
    Camera* WorldCamera() const;
    /// Sets the camera and re-places the canvas.
    void SetWorldCamera(Camera* camera);
    /// Distance in front of the camera (ScreenSpaceCamera), default 100.
    float PlaneDistance() const noexcept { return planeDistance_; }
    /// Sets the plane distance.
    void SetPlaneDistance(float d);
    /// Screen pixels per canvas unit (a nested canvas reports its root's). Default 1.
    float ScaleFactor() const;
    /// Sets the scale factor (values <= 0 are refused with a warning).
    void SetScaleFactor(float factor);
    /// Sorting order among sorting canvases.
    int SortingOrder() const noexcept { return sortingOrder_; }
    /// Sets the sorting order.
    void SetSortingOrder(int order) noexcept { sortingOrder_ = order; }
    /// Sorting layer among sorting canvases (lower first), default 0.
    int SortingLayer() const noexcept { return sortingLayer_; }
    /// Sets the sorting layer.
    void SetSortingLayer(int layer) noexcept { sortingLayer_ = layer; }
    /// For a nested canvas: sort by its own order instead of drawing in its parent's place.
    bool OverrideSorting() const noexcept { return overrideSorting_; }
    /// Sets the override flag.
    void SetOverrideSorting(bool v) noexcept { overrideSorting_ = v; }

    /// True when no enabled canvas lies above this one.
    bool IsRootCanvas() const;
    /// The topmost enabled canvas of this canvas's chain (this one when it is a root).
    Canvas* RootCanvas() const;
    /// The canvas this one sorts with: itself for a root or an override canvas, else the parent's.
    Canvas* SortingCanvas() const;
    /// The screen pixels covered: the whole screen for overlay, the camera's pixel rectangle otherwise.
    Rect PixelRect() const;
    /// The nearest enabled canvas on `node` or above it, or null.
    static Canvas* Of(const Node* node);

    /// Places every root canvas and rebuilds every dirty layout now.
    static void ForceUpdateCanvases();
    /// Every enabled canvas on an active node, in the order they were enabled.
    static std::vector<Canvas*> AllCanvases();
    /// Every drawn graphic of every canvas, first drawn first.
    static std::vector<Graphic*> GraphicsInDrawOrder();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class UISystem;
    /// Places a root canvas's rectangle for the current screen, camera and scale factor.
    void UpdatePlacement();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> camera_;
    float planeDistance_ = 100;
    float scaleFactor_ = 1;
    int sortingOrder_ = 0;
    int sortingLayer_ = 0;
    bool overrideSorting_ = false;
};

/// Keeps a root canvas's scale factor in step with the screen.
///
/// ConstantPixelSize uses `scaleFactor`. ScaleWithScreenSize blends the width and height
/// ratios of the canvas's pixel rectangle to `referenceResolution` on a log scale:
/// factor = 2 ^ lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight). Applied at every
/// canvas placement.
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vec2 referenceResolution{800, 600};
    /// 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0;

    /// The factor for a canvas covering `pixelSize` screen pixels.
    float ComputeScaleFactor(Vec2 pixelSize) const;
};

}  // namespace eng
