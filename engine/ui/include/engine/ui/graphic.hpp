#pragma once
/// Graphics: the drawable UI elements (images, texts) with a colour, a material and a flag for
/// pointer raycasts.
///
/// A `Material` is shared: graphics that hold the same material see the same main-texture
/// offset, so scrolling it moves the texture on all of them. Graphics without a material of
/// their own use `Material::Default()`, which is shared by all of them as well.

#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace eng {

class Camera;
class Canvas;

class Material {
public:
    std::string name;
    Color color = Color::White();
    std::string mainTexture;
    Vec2 mainTextureOffset{};
    Vec2 mainTextureScale{1, 1};

    /// A new material.
    static std::shared_ptr<Material> Create(std::string name);
    /// The material shared by every graphic that has none of its own.
    static const std::shared_ptr<Material>& Default();
};

class Graphic : public UIBehaviour {
public:
    /// The colour (alpha included).
    const Color& GetColor() const noexcept { return color_; }
    /// Sets the colour.
    virtual void SetColor(const Color& c) { color_ = c; }
    /// Whether pointer raycasts can hit this graphic.
    bool RaycastTarget() const noexcept { return raycastTarget_; }
    /// Sets the raycast flag.
    void SetRaycastTarget(bool v) noexcept { raycastTarget_ = v; }
    /// The material: the one set on this graphic, else the shared default.
    const std::shared_ptr<Material>& GetMaterial() const;
    /// Sets a material (null goes back to the default).
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

    /// The nearest enabled canvas on this node or above it.
    Canvas* GetCanvas() const;
    /// Colour alpha times the canvas groups' alpha.
    float InheritedAlpha() const;
    /// True when the screen point, seen through `camera` (null: overlay), lies on this graphic's
    /// rectangle and no mask hides it there.
    virtual bool Raycast(Vec2 screenPoint, const Camera* camera) const;
    /// True when a point of the node's own space lies on this graphic, whose rectangle is
    /// `rect` (default: inside the rectangle).
    virtual bool HitsLocalPoint(Vec2 localPoint, const Rect& rect) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color color_ = Color::White();
    std::shared_ptr<Material> material_;
    bool raycastTarget_ = true;
};

}  // namespace eng
