/*
 * Draws a whole frame: black, then the cameras from the lowest depth up, each with its background
 * and sprites, then the canvas graphics on top. Positions are worked out as screen rectangles with
 * y up and turned into SDL's y-down pixels by `ToSdl`, which depends on the height stored at the
 * start of `Draw`. Sprites and text ask the caches for a texture of the exact target size and go
 * out through `Blit`, while plain areas use `Fill`. The clip rectangle is shared renderer state,
 * so each camera and graphic sets or resets it before drawing.
 */
#include "scene_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/board2d/camera.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/board2d/sprite_renderer.hpp"
#include "engine/core/utf8.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace eng {
namespace {

// Adding 0.5 before the cast rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Values
// outside 0..1 are clamped first.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// `first` and `count` are in code points, not bytes, and a range past the end of the text is cut
// short.
std::string Utf8(const std::u32string& text, size_t first, size_t count) {
    std::string out;
    for (size_t i = first; i < first + count && i < text.size(); ++i) Utf8Append(out, text[i]);
    return out;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), textures_(renderer), texts_(renderer, std::move(fontFile)) {}

void SceneRenderer::Draw(int width, int height) {
    // Must come before any drawing, because `ToSdl` flips every rectangle with it.
    height_ = height;
    (void)width;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    std::vector<Camera*> cameras = Camera::All();
    // Later cameras paint over earlier ones; the stable sort keeps cameras of equal depth in the
    // order they were listed.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras) DrawCamera(*camera);
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (Graphic* graphic : Canvas::GraphicsInDrawOrder()) DrawGraphic(*graphic);
    // The last graphic may have left its mask's clip set.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// SDL wants the top edge counted from the top: with a height of 960, a rectangle at y 100 and 50
// high starts at 960 - 150 = 810.
SDL_FRect SceneRenderer::ToSdl(const Rect& s) const {
    return {s.x, static_cast<float>(height_) - (s.y + s.height), s.width, s.height};
}

void SceneRenderer::Fill(const Rect& screen, Color c) {
    if (c.a <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_FRect r = ToSdl(screen);
    SDL_RenderFillRectF(renderer_, &r);
}

// Rounds the edges, not the size, so rectangles that share an edge meet without a gap or overlap.
// From x 10.4 with width 10.3 the edges become 10 and 21, a width of 11, and a neighbour starting
// at 20.7 also starts at 21.
SDL_Rect SceneRenderer::Pixels(const Rect& screen) const {
    SDL_FRect f = ToSdl(screen);
    const int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
    const int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

void SceneRenderer::Blit(SDL_Texture* texture, const SDL_Rect& at, Color c, bool opaque, SDL_RendererFlip flip) {
    if (c.a <= 0 || at.w <= 0 || at.h <= 0) return;
    // White at full alpha draws the texture as it is: the software renderer's fast copy.
    SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(texture, Byte(c.a));
    // Even an opaque texture needs blending once the tint makes it translucent.
    SDL_SetTextureBlendMode(texture, opaque && c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (flip == SDL_FLIP_NONE) SDL_RenderCopy(renderer_, texture, nullptr, &at);
    else SDL_RenderCopyEx(renderer_, texture, nullptr, &at, 0, nullptr, flip);
}

void SceneRenderer::DrawSprite(const std::string& name, const SDL_Rect& source, const Rect& screen, Color color,
                               SDL_RendererFlip flip) {
    const SDL_Rect at = Pixels(screen);
    // Asking for the target's own pixel size lets `Blit` copy without scaling. An empty target
    // yields no texture, and then nothing is drawn as long as the image itself exists.
    SizedTexture t = textures_.Get(name, source, at.w, at.h);
    if (t.texture) Blit(t.texture, at, color, t.opaque, flip);
    else if (!textures_.Image(name)) Fill(screen, color);  // a missing file shows the tint
}

void SceneRenderer::DrawCamera(Camera& camera) {
    const Rect pixels = camera.PixelRect();
    SDL_FRect f = ToSdl(pixels);
    SDL_Rect clip{static_cast<int>(std::lround(f.x)), static_cast<int>(std::lround(f.y)),
                  static_cast<int>(std::lround(f.w)), static_cast<int>(std::lround(f.h))};
    SDL_RenderSetClipRect(renderer_, &clip);
    Color bg = camera.backgroundColor;
    // The background always covers what cameras of lower depth drew in this area.
    bg.a = 1;
    Fill(pixels, bg);
    for (SpriteRenderer* sr : SpriteRenderer::InDrawOrder()) {
        if (!sr->sprite) continue;
        const Bounds b = sr->GetBounds();
        const Vec3 lo = camera.WorldToScreenPoint(b.Min());
        const Vec3 hi = camera.WorldToScreenPoint(b.Max());
        // The two projected corners are sorted again, so the rectangle keeps a positive size if
        // the projection swaps them.
        const Rect screen = Rect::MinMaxRect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                                             std::max(lo.y, hi.y));
        int flip = SDL_FLIP_NONE;
        if (sr->flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (sr->flipY) flip |= SDL_FLIP_VERTICAL;
        SDL_Surface* image = textures_.Image(sr->sprite->TextureName());
        const Rect& sp = sr->sprite->GetRect();
        const int th = image ? image->h : 0;
        // Sprite rectangles count from the bottom of the image, surfaces from the top: in an image
        // 256 high, a sprite at y 0 and 64 high starts at row 192. With no image the rectangle is
        // meaningless, but `DrawSprite` then only fills with the tint.
        const SDL_Rect src{static_cast<int>(sp.x), th - static_cast<int>(sp.y + sp.height), static_cast<int>(sp.width),
                           static_cast<int>(sp.height)};
        DrawSprite(sr->sprite->TextureName(), src, screen, sr->color, static_cast<SDL_RendererFlip>(flip));
    }
}

// Gives the upright box around the four transformed corners, so a rotated rectangle is drawn as
// its bounds, not rotated: 100 x 100 turned by 45 degrees becomes about 141 x 141. Without a
// camera the transformed points are taken as screen pixels directly.
Rect SceneRenderer::ScreenBox(const Placement& at, const Rect& local) const {
    const Vec3 corners[4] = {{local.x, local.y, 0},
                             {local.x + local.width, local.y, 0},
                             {local.x, local.y + local.height, 0},
                             {local.x + local.width, local.y + local.height, 0}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& c : corners) {
        Vec3 p = at.node->TransformPoint(c);
        if (at.camera) p = at.camera->WorldToScreenPoint(p);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

void SceneRenderer::DrawGraphic(const Graphic& graphic) {
    const Node* node = graphic.GetNode();
    Canvas* canvas = graphic.GetCanvas();
    auto* rt = node ? node->GetComponent<RectTransform>() : nullptr;
    if (!canvas || !rt) return;
    Canvas* root = canvas->RootCanvas();
    Placement at;
    at.node = node;
    if (root->GetRenderMode() == RenderMode::ScreenSpaceCamera) at.camera = root->WorldCamera();
    const Rect rect = rt->GetRect();
    const Rect box = ScreenBox(at, rect);
    // Converts font sizes to pixels later on: 200 units shown over 300 pixels give 1.5. A
    // rectangle without width uses its height, and one with neither uses 1.
    at.pixelsPerUnit = rect.width > 0 ? box.width / rect.width : (rect.height > 0 ? box.height / rect.height : 1);

    Rect clip;
    if (RectMask2D::ClipRectIn(node, root->GetNode(), clip)) {
        // The clip rectangle is in the root canvas's space, so it is placed by the root's node and
        // not by the graphic's own.
        Placement rootAt{root->GetNode(), at.camera, 1};
        SDL_FRect f = ToSdl(ScreenBox(rootAt, clip));
        SDL_Rect r{static_cast<int>(std::lround(f.x)), static_cast<int>(std::lround(f.y)),
                   static_cast<int>(std::lround(f.w)), static_cast<int>(std::lround(f.h))};
        if (r.w <= 0 || r.h <= 0) return;
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        // Removes the clip a masked graphic before this one may have set.
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    Color color = Multiply(graphic.GetColor(), graphic.GetMaterial()->color);
    // Replaces the alpha from the multiplication: the inherited alpha stands in for the alpha of
    // the graphic's own colour, and the material's still applies.
    color.a = graphic.InheritedAlpha() * graphic.GetMaterial()->color.a;
    if (auto* image = dynamic_cast<const Image*>(&graphic)) DrawImage(*image, at, rect, color);
    else if (auto* text = dynamic_cast<const Text*>(&graphic)) DrawText(*text, at, rect, color);
}

void SceneRenderer::DrawImage(const Image& image, const Placement& at, const Rect& rect, Color color) {
    Rect local = rect;
    const std::shared_ptr<Sprite>& sprite = image.GetSprite();
    // Without a sprite a unit rectangle stands in, so the fill arithmetic below needs no special
    // case.
    Rect sp = sprite ? sprite->GetRect() : Rect{0, 0, 1, 1};
    if (sprite && image.PreserveAspect() && sp.width > 0 && sp.height > 0 && local.width > 0 && local.height > 0) {
        // The smaller ratio fits the whole sprite inside, centred: 100 x 50 in a 200 x 200 box
        // scales by 2 to 200 x 100, with 50 units free above and below.
        const float scale = std::min(local.width / sp.width, local.height / sp.height);
        const float w = sp.width * scale, h = sp.height * scale;
        local = {local.x + (local.width - w) / 2, local.y + (local.height - h) / 2, w, h};
    }
    SDL_Surface* pixels = sprite ? textures_.Image(sprite->TextureName()) : nullptr;
    const Image::Type type = image.GetType();
    // Slicing with no border would be a plain stretch, so that case falls through to the simple
    // path, as does any image whose pixels could not be loaded.
    if (pixels && (type == Image::Type::Tiled || (type == Image::Type::Sliced && !(sprite->Border() == Vec4::Zero())))) {
        DrawParts(image, at, local, color, *pixels);
        return;
    }
    if (type == Image::Type::Filled) {
        const float f = image.FillAmount();
        if (f <= 0) return;
        const Image::FillMethod method = image.GetFillMethod();
        // Target and source are cut by the same share, so the picture is cropped and not squeezed.
        // The start moves before the width shrinks because it needs the full width: at 0.25 from
        // the right, 200 units move by 150 and keep 50.
        if (method == Image::FillMethod::Horizontal) {
            const bool fromRight = image.FillOrigin() == 1;
            if (fromRight) local.x += local.width * (1 - f), sp.x += sp.width * (1 - f);
            local.width *= f, sp.width *= f;
        } else if (method == Image::FillMethod::Vertical) {
            const bool fromTop = image.FillOrigin() == 1;
            if (fromTop) local.y += local.height * (1 - f), sp.y += sp.height * (1 - f);
            local.height *= f, sp.height *= f;
        } else if (f < 1) {
            DrawRadial(image, at, local, sp, color, pixels);
            return;
        }
    }
    const Rect screen = ScreenBox(at, local);
    if (!pixels) {
        Fill(screen, color);
        return;
    }
    DrawSprite(sprite->TextureName(), TexturePixels(sp, pixels->h), screen, color);
}

void SceneRenderer::DrawText(const Text& text, const Placement& at, const Rect& r, Color color) {
    const TextLayout& layout = text.GetLayout();
    if (layout.lines.empty()) return;
    const ParsedText parsed = TextMeasurer::Parse(text.GetText(), text.SupportRichText());
    std::vector<TextStyleRun> runs = parsed.runs;
    if (runs.empty()) {  // plain text: one run in the text's own look
        runs.emplace_back();
        // The single run has to span all visible code points, since the loop below draws only
        // where runs and lines overlap.
        runs.back().count = parsed.visible.size();
    }
    const float em = static_cast<float>(text.ChosenFontSize());
    // The upper anchors keep this value. For the middle ones a 40-unit layout in a 100-unit
    // rectangle starts at 70, leaving 30 on both sides.
    float top = r.y + r.height;
    switch (text.Alignment()) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: top = r.y + (r.height + layout.size.y) / 2; break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: top = r.y + layout.size.y; break;
        default: break;
    }
    // Relies on the anchors being numbered in rows of left, centre, right, so 0, 1 and 2 are the
    // columns.
    const int column = static_cast<int>(text.Alignment()) % 3;
    const bool truncate = text.VerticalOverflow() == VerticalWrapMode::Truncate;
    float bottom = top;
    for (const TextLine& line : layout.lines) {
        // Moved down before the empty-line check, so blank lines still take up their height.
        bottom -= line.height;
        // Lines only go further down, so the first one that sticks out by more than half a unit
        // ends the text; the tolerance keeps a line that misses by a rounding error.
        if (truncate && bottom < r.y - 0.5f) break;
        if (line.count == 0 || line.width <= 0) continue;
        float x = r.x;
        if (column == 1) x = r.x + (r.width - line.width) / 2;
        if (column == 2) x = r.x + r.width - line.width;
        // Each run of the line in its own size and colour, in the box the measurer gave its
        // code points, standing on the line's bottom.
        for (const TextStyleRun& run : runs) {
            // The overlap of run and line: a run over code points 3 to 9 and a line over 5 to 11
            // share 5 to 9, giving `from` 5 and `to` 10.
            const size_t from = std::max(run.first, line.first);
            const size_t to = std::min(run.first + run.count, line.first + line.count);
            if (from >= to) continue;
            const float size = run.SizeIn(em);
            const Rect box{x + layout.Span(line.first, from), bottom, layout.Span(from, to),
                           TextMeasurer::kLineHeightEm * size * text.LineSpacing()};
            DrawTextRun(Utf8(parsed.visible, from, to - from), run, ScreenBox(at, box), size * at.pixelsPerUnit, color);
        }
    }
}

void SceneRenderer::DrawTextRun(const std::string& utf8, const TextStyleRun& run, const Rect& screen, float pixelSize,
                                Color color) {
    const SDL_Rect box = Pixels(screen);
    const Color c = run.hasColor ? run.color : color;
    // The alphas multiply, so a run with its own colour still fades with the whole text.
    const float alpha = color.a * (run.hasColor ? run.color.a : 1) * run.alpha;
    const int style = (run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0) |
                      (run.underline ? TTF_STYLE_UNDERLINE : 0) | (run.strikethrough ? TTF_STYLE_STRIKETHROUGH : 0);
    const SDL_Color rgb{Byte(c.r), Byte(c.g), Byte(c.b), 255};
    const int pixels = std::max(1, static_cast<int>(std::lround(pixelSize)));
    // The colour is already in the texture, so it is tinted white and only the alpha is applied.
    // It is never treated as opaque, because the area around the glyphs is transparent.
    if (SDL_Texture* texture = texts_.Get(utf8, pixels, box.w, box.h, rgb, style))
        Blit(texture, box, {1, 1, 1, alpha}, false, SDL_FLIP_NONE);
}

}  // namespace eng
