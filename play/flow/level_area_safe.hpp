#pragma once
// LevelAreaSafe: the pan limits of the zoomed board. Two UI rectangles mark the bottom-left and
// top-right corners of the play area on the screen; they are carried into the world through
// the UI camera's viewport and the main camera. The play area's size is measured when the level
// begins; zoom changes re-centre the limits on the board's current position. The component
// publishes its two computations as static actions when it wakes, so the level asks for them
// without holding it, and installs the board-drag hooks of the kit. It lives in namespace play
// because the kit's bounds record carries the plain name.

#include <functional>

#include "engine/board2d/camera.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace play {

class LevelAreaSafe : public eng::Component {
public:
    eng::Handle<eng::Camera> maincamera;
    eng::Handle<eng::Camera> uicamera;
    /// The play area's bottom-left and top-right corners on the screen.
    eng::Handle<eng::RectTransform> rect1;
    eng::Handle<eng::RectTransform> rect2;
    eng::Handle<eng::Node> checkPoint1;
    eng::Handle<eng::Node> checkPoint2;
    /// Measures the play area and computes the limits; set while a play area exists.
    static std::function<void()> GetBoundBegin;
    /// Re-centres the limits after a zoom change.
    static std::function<void()> GetBoundByZoom;
    /// Limits of the level root's position, world units.
    float Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;
    eng::Vec2 bottomLeft, topRight, center, sizeMap;

    /// The parent node of the live LevelControl.
    eng::Node* RootLevel() const;
    void SetBoundBegin();
    void SetBoundByZoom();
    void TinhGioiHanDragTheoCameraSize();

    static void ResetForTests() {
        GetBoundBegin = nullptr;
        GetBoundByZoom = nullptr;
    }

protected:
    void Awake() override;

private:
    eng::Vec2 ToWorld(const eng::Handle<eng::RectTransform>& rect) const;
};

}  // namespace play
