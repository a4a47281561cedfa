#pragma once
/// Sprite renderers: draw a sprite at their node's placement.
///
/// Nothing is drawn headless; a renderer walks the enabled renderers on active nodes in sort
/// order: sorting layer (by `SortingLayers` order), then `sortingOrder`, then the order the
/// renderers woke.

#include <memory>
#include <string>
#include <vector>

#include "engine/board2d/sprite.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace eng {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;   ///< none draws nothing
    Color color = Color::White();     ///< tint, alpha included
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    /// The world box the sprite covers (node position, lossy scale and the sprite's pivot;
    /// rotation is not applied). An empty box at the node's position without a sprite.
    Bounds GetBounds() const;
    /// The renderers that would draw now, in draw order (first drawn first).
    static std::vector<SpriteRenderer*> InDrawOrder();

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// The known sorting layers, lowest first; "Default" is always present.
class SortingLayers {
public:
    /// Sets the layer order (names after "Default" unless "Default" is listed).
    static void Set(std::vector<std::string> names);
    /// The position of `name` in the order; unknown names sort with "Default".
    static int IndexOf(const std::string& name);
};

}  // namespace eng
