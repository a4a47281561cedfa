#pragma once
/// Sprites: named rectangles of a texture with a pivot and a pixels-per-unit scale.
///
/// A sprite is an asset loaded by resource name (`Resources::Load<Sprite>("Character/NorChar/Anna")`).
/// Its name is the last segment of that path ("Anna"), which game code compares. Sprites come
/// from two places, asked in this order:
///   1. image-less sprites the game registers in code (`Sprites::Register`);
///   2. the manifest `Sprites/manifest.json` under the asset folder, read through the provider
///      that `Sprites::InstallProvider` registers with Resources:
///
///          { "pixelsPerUnit": 100,
///            "sprites": {
///              "Character/NorChar/Anna": { "width": 256, "height": 256 },
///              "UI/Icons/Gold": { "width": 64, "height": 64, "pivot": [0.5, 0],
///                                  "pixelsPerUnit": 64, "texture": "UI/Atlas", "x": 128, "y": 0 } } }
///
///      "width" and "height" (pixels, > 0) are required; "x", "y" (position in the texture),
///      "pivot" (0..1, default the centre), "pixelsPerUnit" (default the top-level value, else
///      100), "texture" (default the path) and "border" (see Border; default none) are optional. A malformed manifest or entry is
///      logged once and skipped; a name missing from both places loads as none.
/// Main thread only, like Resources.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/scene/resources.hpp"

namespace eng {

class Sprite : public Asset {
public:
    /// A sprite named `name` covering `rect` (pixels) of `textureName`; `pivot` is 0..1 of the rect.
    Sprite(std::string name, Rect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
           std::string textureName = {});

    /// Shared-pointer form of the constructor.
    static std::shared_ptr<Sprite> Create(std::string name, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100, std::string textureName = {});

    /// The rectangle in the texture, in pixels.
    const Rect& GetRect() const noexcept { return rect_; }
    /// The pivot as a fraction of the rectangle (0, 0) bottom-left, (1, 1) top-right.
    Vec2 Pivot() const noexcept { return pivot_; }
    /// The pivot in pixels from the rectangle's bottom-left corner.
    Vec2 PivotPixels() const noexcept { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    /// Pixels per world unit (> 0).
    float PixelsPerUnit() const noexcept { return pixelsPerUnit_; }
    /// The size in world units (pixels / pixels per unit).
    Vec2 Size() const noexcept { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    /// The name of the texture the rectangle lies in.
    const std::string& TextureName() const noexcept { return textureName_; }
    /// The sprite's box in its own space (world units, the pivot at the origin, z extent 0).
    Bounds LocalBounds() const noexcept;
    /// The border that sliced and tiled images keep unscaled, in pixels from the rectangle's
    /// edges: x left, y bottom, z right, w top (the manifest's "border": [left, bottom, right,
    /// top]). All zero (the default) means none.
    const Vec4& Border() const noexcept { return border_; }
    /// Sets the border; negative sides become 0, and opposite sides together are kept within
    /// the rectangle.
    void SetBorder(Vec4 border);

private:
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
    std::string textureName_;
    Vec4 border_;
};

/// What a code-registered sprite looks like.
struct SpriteDesc {
    float width = 0;   ///< pixels
    float height = 0;  ///< pixels
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::string texture;  ///< default: the resource path
};

class Sprites {
public:
    /// The manifest's resource path under the asset folder.
    static constexpr std::string_view kManifestPath = "Sprites/manifest.json";

    /// Registers the manifest provider with Resources, in this service world and in every one
    /// opened later (the app does it at start-up). Safe to call again.
    static void InstallProvider();
    /// Registers an image-less sprite under the resource path `path` (replacing an earlier one).
    static void Register(std::string path, SpriteDesc desc);
    /// The last segment of a resource path: the name a sprite loaded from it gets.
    static std::string NameFromPath(std::string_view path);
    /// Forgets the cached manifest so that the next load reads it again.
    static void ReloadManifest();
};

}  // namespace eng
