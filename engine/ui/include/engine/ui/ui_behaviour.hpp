#pragma once
/// Base of the UI components: a component that hears when its node's rectangle changes size.
///
/// `OnRectTransformDimensionsChange` runs on every active and enabled UI component of a node
/// right after that node's local rectangle (position of its corners relative to the pivot, or
/// its size) changed, whether the change came from its own anchors, size or pivot, from a
/// parent rectangle, a layout pass or a canvas following the screen. The parent-changed hook is
/// the engine's `Component::OnTransformParentChanged`.

#include "engine/scene/component.hpp"

namespace eng {

class RectTransform;

class UIBehaviour : public Component {
public:
    /// True while the node is active in the hierarchy and the component is enabled.
    bool IsActive() const noexcept { return IsActiveAndEnabled(); }
    /// The rectangle of this node, or null when the node has none.
    RectTransform* GetRectTransform() const;

protected:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour&) = default;

    /// The node's rectangle changed (size or placement around the pivot).
    virtual void OnRectTransformDimensionsChange() {}

private:
    friend class RectTransform;
};

}  // namespace eng
