#pragma once
// Draws one frame of the engine's model:
//   1. every camera (by depth, then wake order) clears its pixel rectangle to its background
//      colour and shows the sprite renderers in their draw order, each as its world box seen
//      through the camera, tinted by its colour, flipped as set;
//   2. every UI graphic in the canvases' draw order: its rectangle placed through its root
//      canvas (overlay: world x, y are pixels; camera canvas: through the canvas's camera),
//      clipped to the masks over it, at its colour's alpha times the canvas groups' alpha.
//      Rich-text runs draw in their own colour, alpha, size and b/i/u/s style, each in the
//      width the measurer gave its code points.
//      Images show their sprite (a plain colour without one; Filled images show their fraction
//      of it, radial fills as a triangle fan over the sector; Sliced and Tiled images keep the
//      sprite's border unscaled; preserve-aspect fits the sprite in); texts draw
//      each line of the text measurer's layout in its measured box, so layout and drawing agree.
// A sprite's rectangle is read in its texture with y up from the texture's bottom row, as the
// engine counts. Rotation is not drawn: a rectangle is drawn as the screen box around its
// corners.

#include <SDL.h>

#include <string>

#include "engine/core/math.hpp"
#include "render_caches.hpp"

namespace eng {

class Camera;
class Graphic;
class Image;
class Node;
class Text;
struct TextStyleRun;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, std::string fontFile);
    /// Draws the frame into the renderer's target, `width` x `height` pixels.
    void Draw(int width, int height);
    TextCache& Texts() noexcept { return texts_; }

private:
    struct Placement {
        const Node* node = nullptr;
        const Camera* camera = nullptr;  // null: overlay
        float pixelsPerUnit = 1;         // screen pixels per unit of the node's own space
    };
    void DrawCamera(Camera& camera);
    void DrawGraphic(const Graphic& graphic);
    void DrawImage(const Image& image, const Placement& at, const Rect& rect, Color color);
    /// A Sliced or Tiled image: nine parts of the sprite around its border.
    void DrawParts(const Image& image, const Placement& at, const Rect& local, Color color, const SDL_Surface& pixels);
    /// The sector of a radially filled image (`pixels` null: a plain colour).
    void DrawRadial(const Image& image, const Placement& at, const Rect& local, const Rect& sp, Color color,
                    const SDL_Surface* pixels);
    /// A sprite rectangle (texture pixels, y up) as SDL's source rectangle (rows from the top).
    static SDL_Rect TexturePixels(const Rect& sp, int textureHeight);
    void DrawText(const Text& text, const Placement& at, const Rect& rect, Color color);
    /// One style run of a text line over the screen box the measurer gave it.
    void DrawTextRun(const std::string& utf8, const TextStyleRun& run, const Rect& screen, float pixelSize, Color color);
    /// The screen box of a rectangle of the node's own space.
    Rect ScreenBox(const Placement& at, const Rect& local) const;
    SDL_FRect ToSdl(const Rect& screen) const;
    /// The whole pixels a screen box covers, in SDL's space (rows from the top).
    SDL_Rect Pixels(const Rect& screen) const;
    /// Draws part `source` of the sprite texture `name` over the screen box.
    void DrawSprite(const std::string& name, const SDL_Rect& source, const Rect& screen, Color color,
                    SDL_RendererFlip flip = SDL_FLIP_NONE);
    /// Draws a texture made for exactly the pixels `at`.
    void Blit(SDL_Texture* texture, const SDL_Rect& at, Color color, bool opaque, SDL_RendererFlip flip);
    void Fill(const Rect& screen, Color color);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextCache texts_;
    int height_ = 0;
};

}  // namespace eng
