#pragma once
/// Orthographic cameras and the conversions between screen, viewport and world points.
///
/// Spaces (all with y up):
///   - screen: pixels, (0, 0) at the bottom-left of the screen (Screen::Width/Height);
///   - viewport: the camera's pixel rectangle normalised to 0..1, (0, 0) at its bottom-left;
///   - world: the scene's units. The camera looks along its node's forward (+z); it sees
///     `orthographicSize` world units above and below its centre and `orthographicSize *
///     Aspect()` to each side.
/// The z of a screen or viewport point is the distance in front of the camera along its
/// forward axis; converting back gives the same z. The node's rotation is honoured, its scale
/// is not. `Aspect()` follows the pixel rectangle (and so the screen) unless set explicitly.
///
/// The main camera is the first enabled camera on an active node whose main flag is set, in the
/// order the cameras woke; `All()` lists every enabled camera on an active node in that order.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace eng {

class Camera : public Component {
public:
    float orthographicSize = 5;                   ///< half the visible height, world units
    Rect rect{0, 0, 1, 1};                        ///< the viewport rectangle, 0..1 of the screen
    float depth = 0;                              ///< draw order among cameras (lower first)
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};  ///< clear colour
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    /// True when this camera is flagged as a main camera.
    bool IsMain() const noexcept { return main_; }
    /// Flags or unflags this camera as a main camera.
    void SetMain(bool main) noexcept { main_ = main; }

    /// Width over height: the explicit value when set, else the pixel rectangle's.
    float Aspect() const;
    /// Fixes the aspect (ignored, with a warning, unless > 0).
    void SetAspect(float aspect);
    /// Goes back to the aspect of the pixel rectangle.
    void ResetAspect() noexcept { aspectSet_ = false; }
    /// The viewport rectangle in screen pixels.
    Rect PixelRect() const;
    /// Sets the viewport rectangle from screen pixels.
    void SetPixelRect(const Rect& pixels);
    /// Width of the pixel rectangle.
    int PixelWidth() const;
    /// Height of the pixel rectangle.
    int PixelHeight() const;

    /// Screen pixels to world.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// World to screen pixels (z: distance in front of the camera).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// Viewport (0..1) to world.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    /// World to viewport (0..1 inside the view).
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// Screen pixels to viewport.
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    /// Viewport to screen pixels.
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;

    /// The main camera, or null.
    static Camera* Main();
    /// Every enabled camera on an active node, in the order they woke.
    static std::vector<Camera*> All();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool main_ = false;
    bool aspectSet_ = false;
    float aspect_ = 1;
};

}  // namespace eng
