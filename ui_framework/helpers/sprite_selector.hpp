#pragma once
// SpriteSelector: a settings asset holding sprites by name, and the asynchronous loader of the
// character portraits, which live in one of three resource folders. Lookups and loads never
// fail towards their callers: what cannot be found or loaded is none.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board2d/sprite.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/task.hpp"

class SpriteSelector : public eng::Asset {
public:
    /// The sprites of the asset.
    std::vector<std::shared_ptr<eng::Sprite>> sprites;

    /// The sprites of the asset.
    const std::vector<std::shared_ptr<eng::Sprite>>& Sprites() const noexcept { return sprites; }

    /// The first sprite named exactly `codeName`, or none.
    std::shared_ptr<eng::Sprite> GetSprite(std::string_view codeName) const;

    /// Loads the portrait `codeName` from "Character/NorChar/", else "Character/SpeChar/", else
    /// "Character/StoryChar/", one after the other; the task yields the first sprite found, or
    /// none. A load that fails ends the search with none (and a warning line).
    static eng::Task<std::shared_ptr<eng::Sprite>> LoadSprite(std::string codeName);
};
