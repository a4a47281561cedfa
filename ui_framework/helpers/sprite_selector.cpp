#include "ui_framework/helpers/sprite_selector.hpp"

#include "engine/core/log.hpp"

namespace {

constexpr const char* kPortraitFolders[] = {"Character/NorChar/", "Character/SpeChar/", "Character/StoryChar/"};

}  // namespace

std::shared_ptr<eng::Sprite> SpriteSelector::GetSprite(std::string_view codeName) const {
    for (const auto& sprite : sprites)
        if (sprite && sprite->Name() == codeName) return sprite;
    return nullptr;
}

eng::Task<std::shared_ptr<eng::Sprite>> SpriteSelector::LoadSprite(std::string codeName) {
    // One co_return of a named result: GCC cannot follow the temporaries of several co_return
    // statements through the coroutine frame and warns that they may be used uninitialised.
    std::optional<std::shared_ptr<eng::Sprite>> found;
    for (const char* folder : kPortraitFolders) {
        const std::string path = folder + codeName;
        std::optional<std::shared_ptr<eng::Sprite>> sprite;
        try {
            sprite = co_await eng::Resources::LoadAsync<eng::Sprite>(path);
        } catch (const eng::TaskError& e) {
            eng::Log::Warning("LoadSprite: loading " + path + " failed: " + e.what());
            break;
        }
        if (sprite && *sprite) {
            found = std::move(sprite);
            break;
        }
    }
    co_return found;
}
