#pragma once
// UIManager: holds the UI camera and the topmost UI layer for the whole run. Other parts use
// it as a host for delayed actions and parent objects under UILayerTop.

#include "engine/core/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace eng {
class Camera;
class Node;
}  // namespace eng

class UIManager : public eng::Component {
public:
    /// The manager that woke last.
    static eng::Handle<UIManager> UIManagerInstance;

    /// The camera that renders the UI.
    eng::Handle<eng::Camera> UICamera;
    /// The topmost UI layer.
    eng::Handle<eng::Node> UILayerTop;

    /// The first touch's screen position in world space through `camera` (UICamera when null),
    /// at screen depth 0; (0, 0) without a touch or a camera.
    eng::Vec2 GetWorldPosition(eng::Camera* camera = nullptr) const;

protected:
    void Awake() override;
};
