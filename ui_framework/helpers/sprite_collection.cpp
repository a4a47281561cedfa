/*
 * Finds sprites by name after translating a variant name once: an Org that is itself the Var of
 * another pair is not followed further.
 */
#include "ui_framework/helpers/sprite_collection.hpp"

namespace Zembra::GUI {

std::shared_ptr<eng::Sprite> SpriteCollection::GetSprite(std::string_view spriteName) const {
    if (sprites.empty()) return nullptr;
    std::string_view search = spriteName;
    for (const SpriteVariantName& pair : variantNames)
        if (pair.Var == spriteName) {
            search = pair.Org;
            break;
        }
    for (const auto& sprite : sprites)
        if (sprite && sprite->Name() == search) return sprite;
    return nullptr;
}

}  // namespace Zembra::GUI
