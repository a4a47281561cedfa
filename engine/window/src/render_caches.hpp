#pragma once
// What the window keeps between frames: the images of sprite textures, and textures made from
// them at the exact pixel size they are drawn at (by texture, source rectangle and size), and
// rendered text lines by content, font size, drawn size and colour. Drawing a texture at its
// own size is a plain copy for the software renderer, where stretching every frame would cost
// far more; the scaled copies are made once, with linear filtering. Each cache is bounded by
// the pixels it holds and starts again when it is full.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace eng {

/// A texture ready to draw at its own size.
struct SizedTexture {
    SDL_Texture* texture = nullptr;
    bool opaque = false;  ///< no transparent pixel: drawn without blending
};

/// Sprite textures read from the asset folder (<texture name>.png).
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    /// The image of texture `name`, or null when its file is missing (logged once).
    SDL_Surface* Image(const std::string& name);
    /// The part `source` (image pixels, rows from the top) of texture `name` at `width` x `height`.
    SizedTexture Get(const std::string& name, const SDL_Rect& source, int width, int height);

private:
    static constexpr size_t kMaxPixels = size_t{16} << 20;
    using Key = std::tuple<std::string, int, int, int, int, int, int>;
    void Clear();

    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Surface*> images_;
    std::map<std::string, bool> opaque_;
    std::map<Key, SizedTexture> sized_;
    size_t pixels_ = 0;
};

/// Lines of text rendered with one font file.
class TextCache {
public:
    TextCache(SDL_Renderer* renderer, std::string fontFile) : renderer_(renderer), fontFile_(std::move(fontFile)) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    /// `line` (UTF-8) rendered at `pixelSize` in `colour` and SDL_ttf's `style` (bold, italic,
    /// underline, strike-through flags) and fitted to `width` x `height`, or null (an empty
    /// line, no font).
    SDL_Texture* Get(const std::string& line, int pixelSize, int width, int height, SDL_Color colour, int style = 0);
    /// The font at `pixelSize`, or null when the font file cannot be opened (logged once).
    TTF_Font* Font(int pixelSize);

private:
    static constexpr size_t kMaxPixels = size_t{8} << 20;
    using Key = std::tuple<std::string, int, int, int, uint32_t, int>;
    void Clear();

    SDL_Renderer* renderer_;
    std::string fontFile_;
    bool fontFailed_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, SDL_Texture*> lines_;
    size_t pixels_ = 0;
};

}  // namespace eng
