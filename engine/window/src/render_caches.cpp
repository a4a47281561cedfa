/*
 * Turns image files and text lines into textures of the exact size they are drawn at, and hands
 * the same texture out again while the request stays the same. Both caches look up a key first,
 * and on a miss build a surface, pass it through `Stretch` and upload it. When the pixel budget
 * would be exceeded, all sized textures are destroyed at once, while source images and open fonts
 * stay. A returned texture belongs to the cache and may be gone after the next `Get`, so it has to
 * be drawn before that.
 */
#include "render_caches.hpp"

#include <SDL_image.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"

namespace eng {
namespace {

/// `source` of `image` stretched to `width` x `height` (linear filtering), as a new surface.
SDL_Surface* Stretch(SDL_Surface* image, const SDL_Rect& source, int width, int height) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_Rect from = source;
    if (from.w == width && from.h == height) {
        // Without blending the alpha values are copied too, instead of the image being mixed into
        // the empty surface.
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(image, &from, out, nullptr);
    } else if (SDL_SoftStretchLinear(image, &from, out, nullptr) != 0) {
        // Fallback when the linear stretch refuses the surfaces or rectangles; its own result is
        // not checked, so at worst the new surface stays transparent.
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(image, &from, out, nullptr);
    }
    return out;
}

// Needs a 32-bit surface with alpha in the top byte, which ARGB8888 gives. The whole image is
// tested, so a single translucent pixel makes every part cut from it blend.
bool IsOpaque(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

// Destroys textures made by the renderer, so the cache has to go before the renderer does.
TextureCache::~TextureCache() {
    Clear();
    for (auto& [name, image] : images_)
        if (image) SDL_FreeSurface(image);
}

void TextureCache::Clear() {
    for (auto& [key, t] : sized_) SDL_DestroyTexture(t.texture);
    sized_.clear();
    pixels_ = 0;
}

SDL_Surface* TextureCache::Image(const std::string& name) {
    if (auto it = images_.find(name); it != images_.end()) return it->second;
    SDL_Surface* image = nullptr;
    if (Resources::IsValidPath(name)) {
        const std::filesystem::path file = Resources::AssetFolder() / (name + ".png");
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        } else {
            Log::Warning("Sprite texture '" + name + "' could not be read from " + file.string() + ": " + IMG_GetError());
        }
    } else {
        Log::Warning("Sprite texture '" + name + "' is not a valid resource name");
    }
    // A failed load is stored as null as well, so later calls neither touch the disk nor log
    // again.
    images_[name] = image;
    if (image) opaque_[name] = IsOpaque(image);
    return image;
}

SizedTexture TextureCache::Get(const std::string& name, const SDL_Rect& source, int width, int height) {
    SDL_Surface* image = Image(name);
    if (!image || width <= 0 || height <= 0) return {};
    Key key{name, source.x, source.y, source.w, source.h, width, height};
    if (auto it = sized_.find(key); it != sized_.end()) return it->second;
    SDL_Surface* sized = Stretch(image, source, width, height);
    if (!sized) return {};
    SizedTexture out;
    out.texture = SDL_CreateTextureFromSurface(renderer_, sized);
    // `Image` has filled this entry whenever it returned an image.
    out.opaque = opaque_[name];
    SDL_FreeSurface(sized);
    if (!out.texture) return {};
    SDL_SetTextureBlendMode(out.texture, out.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Clearing comes before the new texture is entered, so that one survives. The budget is
    // 16,777,216 pixels: eight textures of 1080 x 1920 fit (16,588,800) and a ninth empties the
    // cache first.
    if (pixels_ + pixels > kMaxPixels) Clear();
    pixels_ += pixels;
    sized_[key] = out;
    return out;
}

TextCache::~TextCache() {
    Clear();
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

void TextCache::Clear() {
    for (auto& [key, texture] : lines_) SDL_DestroyTexture(texture);
    lines_.clear();
    pixels_ = 0;
}

TTF_Font* TextCache::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // One failure blocks every size not yet opened, while sizes already open are still served
    // above.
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

SDL_Texture* TextCache::Get(const std::string& line, int pixelSize, int width, int height, SDL_Color colour,
                            int style) {
    if (line.empty() || pixelSize <= 0 || width <= 0 || height <= 0) return nullptr;
    // Alpha is left out of the key and the text is rendered opaque, so a fading line reuses one
    // texture and the caller applies the alpha.
    const uint32_t rgb = (uint32_t(colour.r) << 16) | (uint32_t(colour.g) << 8) | colour.b;
    Key key{line, pixelSize, width, height, rgb, style};
    if (auto it = lines_.find(key); it != lines_.end()) return it->second;
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    // Styles share the font object of their size. Setting a style drops SDL_ttf's cached glyphs,
    // so it is done only on a change.
    if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    if (!rendered) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return nullptr;
    SDL_Surface* sized = Stretch(argb, SDL_Rect{0, 0, argb->w, argb->h}, width, height);
    SDL_FreeSurface(argb);
    if (!sized) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, sized);
    SDL_FreeSurface(sized);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels_ + pixels > kMaxPixels) Clear();
    pixels_ += pixels;
    lines_[key] = texture;
    return texture;
}

}  // namespace eng
