#pragma once
// SpriteCollection: a settings asset of named sprites, with variant names that share the sprite
// of a base name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board2d/sprite.hpp"
#include "engine/scene/resources.hpp"

namespace Zembra::GUI {

/// A name (`Var`) that shows the sprite of another name (`Org`).
struct SpriteVariantName {
    std::string Var;
    std::string Org;
};

class SpriteCollection : public eng::Asset {
public:
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    std::vector<SpriteVariantName> variantNames;

    /// The first sprite named `spriteName`, or named like the `Org` of the first pair whose `Var`
    /// is `spriteName`; null when there is none.
    std::shared_ptr<eng::Sprite> GetSprite(std::string_view spriteName) const;
};

}  // namespace Zembra::GUI
