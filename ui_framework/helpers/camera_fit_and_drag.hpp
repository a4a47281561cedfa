#pragma once
// Fitting the play camera to the screen and panning the board.
//
// OrthographicCameraFitter keeps the visible width of a 1:2 screen on narrower ones and
// publishes the size it applied. SmoothObjectDrag pans the zoomed level board with a finger or
// the mouse, coasts with damped inertia after release and springs back into the level's safe
// area; SmoothCameraDrag pans the main camera with the mouse, without inertia. All run on scaled
// frame time.
//
// The board drag needs three facts of the play screen, which sits in a higher layer; the play
// screen installs them as hooks. Until then the board never counts as zoomed and nothing moves.

#include <functional>
#include <optional>

#include "engine/board2d/camera.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"

class OrthographicCameraFitter : public eng::Component {
public:
    float orthographicSizeDefault = 10.8f;
    int lastWidth = 1080;
    int lastHeight = 2160;
    eng::Handle<eng::Camera> camera;
    /// The orthographic size last applied.
    static float OrthographicSizeCache;

    /// Sets the size for the current screen: the default at aspect 0.5 or wider, else
    /// default / (2 x aspect). A screen without area is not fitted.
    void Fit();

protected:
    void Start() override;
    void Update() override;
};

/// The bounds of the board's position (the play screen's safe level area).
struct LevelAreaSafe {
    float Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
};

class SmoothObjectDrag : public eng::Component {
public:
    float dragSpeed = 0.02f;
    float inertiaDamping = 5;
    float springSpeed = 10;
    eng::Vec3 velocity{};
    eng::Vec3 lastMousePosition{};
    bool isDragging = false;

    /// The play screen's zoom value (0: not zoomed); absent until the play screen installs it.
    static std::function<float()> zoomValue;
    /// The parent of the current level's LevelControl object, or null.
    static std::function<eng::Node*()> findRootLevel;
    /// The play screen's safe level area, when there is one.
    static std::function<std::optional<LevelAreaSafe>()> levelAreaSafe;

    /// The board's root, found again whenever it is absent.
    eng::Node* RootLevel();

    /// Forgets the hooks (tests).
    static void ResetForTests();

protected:
    void Update() override;

private:
    void Drag(eng::Node& board, float dt);
    void Release(eng::Node& board, const LevelAreaSafe& area, float dt);

    eng::Handle<eng::Node> _rootLevel;
};

class SmoothCameraDrag : public eng::Component {
public:
    float dragSpeed = 2;
    float inertiaDamping = 5;
    eng::Vec3 velocity{};
    eng::Vec3 lastMousePosition{};

protected:
    void Update() override;
};
