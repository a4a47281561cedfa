#pragma once
// What the window keeps between frames: textures by sprite texture, fonts by pixel size and
// rendered text lines by content, font and size.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace eng {

class Sprite;

/// Textures read from the asset folder (<texture name>.png), one per texture name.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    /// The texture of `sprite`, or null when its file is missing (logged once).
    SDL_Texture* Get(const Sprite& sprite);

private:
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;
};

/// One line of text rendered white at one pixel size; tinted when drawn.
class TextCache {
public:
    TextCache(SDL_Renderer* renderer, std::string fontFile) : renderer_(renderer), fontFile_(std::move(fontFile)) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    /// The texture of `line` (UTF-8) at `pixelSize`, or null (empty line, no font).
    SDL_Texture* Get(const std::string& line, int pixelSize);
    /// The font at `pixelSize`, or null when the font file cannot be opened (logged once).
    TTF_Font* Font(int pixelSize);
    size_t Size() const noexcept { return lines_.size(); }

private:
    static constexpr size_t kMaxLines = 1024;
    SDL_Renderer* renderer_;
    std::string fontFile_;
    bool fontFailed_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, SDL_Texture*> lines_;
};

}  // namespace eng
