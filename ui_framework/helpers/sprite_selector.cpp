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
    for (const char* folder : kPortraitFolders) {
        const std::string path = folder + codeName;
        std::optional<std::shared_ptr<eng::Sprite>> sprite;
        try {
            sprite = co_await eng::Resources::LoadAsync<eng::Sprite>(path);
        } catch (const eng::TaskError& e) {
            eng::Log::Warning("LoadSprite: loading " + path + " failed: " + e.what());
            co_return std::nullopt;
        }
        if (sprite && *sprite) co_return *sprite;
    }
    co_return std::nullopt;
}
