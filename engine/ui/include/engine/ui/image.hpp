#pragma once
/// Images: a graphic that shows a sprite (or a plain colour without one).
///
/// The fill settings describe what part of the sprite a renderer shows for a Filled image;
/// raycasts always use the whole rectangle.
///
/// Sliced and Tiled images keep the sprite's border (Sprite::Border, one pixel per canvas unit,
/// as SetNativeSize counts) unscaled at the corners; a Sliced image stretches the edges and the
/// centre, a Tiled one repeats them at the sprite's own size from the bottom-left, the last tile
/// cut off. Borders wider than the rectangle shrink to meet. A sprite without a border slices
/// as Simple and tiles whole. With fill-centre off the centre part is left empty.
/// Radial fills show a sector of the rectangle, measured in the rectangle's own 0..1 square:
/// Radial90 turns about the origin corner (0 bottom-left, 1 top-left, 2 top-right,
/// 3 bottom-right), Radial180 about the middle of the origin edge (0 bottom, 1 left, 2 top,
/// 3 right) and Radial360 about the centre from the origin side (0 bottom, 1 right, 2 top,
/// 3 left). Clockwise, a Radial90 fill from bottom-left starts along the left edge, a Radial180
/// fill from the bottom starts from the left, and each other origin is that turned with it.

#include <memory>

#include "engine/ui/graphic.hpp"

namespace eng {

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    Image() = default;
    Image(const Image&) = default;

    /// The sprite shown, or null.
    const std::shared_ptr<Sprite>& GetSprite() const noexcept { return sprite_; }
    /// Sets the sprite (null shows the plain colour).
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    /// How the sprite covers the rectangle.
    Type GetType() const noexcept { return type_; }
    /// Sets the image type.
    void SetType(Type t) noexcept { type_ = t; }
    /// Fraction shown for Filled images, 0..1 (default 1).
    float FillAmount() const noexcept { return fillAmount_; }
    /// Sets the fill amount (clamped to 0..1).
    void SetFillAmount(float v);
    /// Direction of the fill.
    FillMethod GetFillMethod() const noexcept { return fillMethod_; }
    /// Sets the fill direction.
    void SetFillMethod(FillMethod m) noexcept { fillMethod_ = m; }
    /// Which side or corner the fill starts from (meaning depends on the method).
    int FillOrigin() const noexcept { return fillOrigin_; }
    /// Sets the fill origin.
    void SetFillOrigin(int o) noexcept { fillOrigin_ = o; }
    /// Radial fills run clockwise when set (default).
    bool FillClockwise() const noexcept { return fillClockwise_; }
    /// Sets the radial fill direction.
    void SetFillClockwise(bool v) noexcept { fillClockwise_ = v; }
    /// Sliced and Tiled images draw their centre part when set (default).
    bool FillCenter() const noexcept { return fillCenter_; }
    /// Sets the fill-centre flag.
    void SetFillCenter(bool v) noexcept { fillCenter_ = v; }
    /// Keeps the sprite's aspect ratio inside the rectangle when drawn.
    bool PreserveAspect() const noexcept { return preserveAspect_; }
    /// Sets the preserve-aspect flag.
    void SetPreserveAspect(bool v) noexcept { preserveAspect_ = v; }
    /// Sizes the rectangle to the sprite's pixel size (in canvas units); nothing without a sprite.
    void SetNativeSize();

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
};

}  // namespace eng
