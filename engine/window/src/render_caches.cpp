#include "render_caches.hpp"

#include <SDL_image.h>

#include <filesystem>

#include "engine/board2d/sprite.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"

namespace eng {

TextureCache::~TextureCache() {
    for (auto& [name, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* TextureCache::Get(const Sprite& sprite) {
    const std::string& name = sprite.TextureName();
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (Resources::IsValidPath(name)) {
        const std::filesystem::path file = Resources::AssetFolder() / (name + ".png");
        texture = IMG_LoadTexture(renderer_, file.string().c_str());
        if (!texture) Log::Warning("Sprite texture '" + name + "' could not be read from " + file.string() + ": " + IMG_GetError());
    } else {
        Log::Warning("Sprite texture '" + name + "' is not a valid resource name");
    }
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures_[name] = texture;
    return texture;
}

TextCache::~TextCache() {
    for (auto& [key, texture] : lines_) SDL_DestroyTexture(texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (fontFailed_) return nullptr;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (!font) {
        Log::Error("The font " + fontFile_ + " could not be opened: " + TTF_GetError() + "; texts are not drawn");
        fontFailed_ = true;
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

SDL_Texture* TextCache::Get(const std::string& line, int pixelSize) {
    if (line.empty() || pixelSize <= 0) return nullptr;
    auto key = std::make_pair(line, pixelSize);
    if (auto it = lines_.find(key); it != lines_.end()) return it->second;
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (lines_.size() >= kMaxLines) {
        for (auto& [k, t] : lines_) SDL_DestroyTexture(t);
        lines_.clear();
    }
    lines_[key] = texture;
    return texture;
}

}  // namespace eng
