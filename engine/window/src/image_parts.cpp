// Sliced, tiled and radially filled images (see engine/ui/image.hpp for what each shows).

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/board2d/sprite.hpp"
#include "engine/ui/image.hpp"
#include "scene_renderer.hpp"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxTilesPerAxis = 256;  // beyond this a part is stretched instead

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

/// Shrinks two opposite border sides so that together they fit in `length`.
void FitSides(float length, float& a, float& b) {
    if (a + b > length && a + b > 0) {
        const float k = std::max(length, 0.0f) / (a + b);
        a *= k, b *= k;
    }
}

struct SourceSpan {
    float from, size;
};

/// The sprite's middle between its borders. Borders that meet leave none: the middle part then
/// stretches the one pixel line where they meet (the parts on either side keep their pixels).
SourceSpan Middle(const float (&s)[4], float lo, float hi) {
    if (s[2] - s[1] >= 1 || hi - lo < 1) return {s[1], s[2] - s[1]};
    return {std::clamp(std::floor(s[1]), lo, hi - 1), 1};
}

/// Pieces of one axis: a part [from, to) of the rectangle showing source [src, src + size),
/// repeated at the source's size when `tile` (the last piece showing the start of the source).
struct Piece {
    float from, to, src, size;
};

std::vector<Piece> Pieces(float from, float to, float src, float size, bool tile) {
    if (!tile || size <= 0 || (to - from) / size > kMaxTilesPerAxis) return {{from, to, src, size}};
    std::vector<Piece> out;
    for (float x = from; x < to - 1e-3f; x += size) {
        const float end = std::min(x + size, to);
        out.push_back({x, end, src, end - x});  // one source pixel per unit: the cut tile shows its start
    }
    return out;
}

/// Where a ray from `c` (inside or on the unit square) at `angle` leaves the square.
Vec2 Exit(Vec2 c, float angle) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    float t = 2;  // longer than any chord of the unit square
    auto axis = [&t](float p, float dp) {
        if (dp > 1e-6f) t = std::min(t, (1 - p) / dp);
        else if (dp < -1e-6f && p > 1e-6f) t = std::min(t, -p / dp);
    };
    axis(c.x, d.x);
    axis(c.y, d.y);
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

/// The filled sector of a radial fill in the rectangle's unit square, as a fan: the centre,
/// then the outline from the fill's start to its end.
std::vector<Vec2> RadialFan(Image::FillMethod method, int origin, bool clockwise, float amount) {
    origin &= 3;
    Vec2 centre{0.5f, 0.5f};
    float start = 0, range = 2 * kPi;  // clockwise start angle, the method's full sweep
    const float quarter = kPi / 2;
    if (method == Image::FillMethod::Radial90) {
        const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        centre = corners[origin], start = quarter - quarter * static_cast<float>(origin), range = quarter;
    } else if (method == Image::FillMethod::Radial180) {
        const Vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        centre = edges[origin], start = kPi - quarter * static_cast<float>(origin), range = kPi;
    } else {
        start = -quarter + quarter * static_cast<float>(origin);
    }
    // Angles run from `base` by `sign`: clockwise turns the angle down from the start,
    // counter-clockwise up from the clockwise end.
    const float sign = clockwise ? -1.0f : 1.0f;
    const float base = clockwise ? start : start - range;
    const float sweep = range * amount;
    std::vector<std::pair<float, Vec2>> outline{{0.0f, Exit(centre, base)}, {sweep, Exit(centre, base + sign * sweep)}};
    for (Vec2 q : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}}) {
        if (std::abs(q.x - centre.x) < 1e-6f && std::abs(q.y - centre.y) < 1e-6f) continue;
        float t = sign * (std::atan2(q.y - centre.y, q.x - centre.x) - base);
        t = std::fmod(t, 2 * kPi);
        if (t < 0) t += 2 * kPi;
        if (t > 1e-4f && t < sweep - 1e-4f) outline.push_back({t, q});
    }
    std::sort(outline.begin(), outline.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> fan{centre};
    for (const auto& [t, p] : outline) fan.push_back(p);
    return fan;
}

}  // namespace

SDL_Rect SceneRenderer::TexturePixels(const Rect& sp, int textureHeight) {
    const int x0 = static_cast<int>(std::lround(sp.x)), x1 = static_cast<int>(std::lround(sp.x + sp.width));
    const int y0 = static_cast<int>(std::lround(sp.y)), y1 = static_cast<int>(std::lround(sp.y + sp.height));
    return {x0, textureHeight - y1, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

void SceneRenderer::DrawParts(const Image& image, const Placement& at, const Rect& local, Color color,
                              const SDL_Surface& pixels) {
    const Sprite& sprite = *image.GetSprite();
    const Rect& sp = sprite.GetRect();
    const Vec4& b = sprite.Border();
    float left = b.x, right = b.z, bottom = b.y, top = b.w;
    FitSides(local.width, left, right);
    FitSides(local.height, bottom, top);
    const float sx[4] = {sp.x, sp.x + b.x, sp.XMax() - b.z, sp.XMax()};
    const float sy[4] = {sp.y, sp.y + b.y, sp.YMax() - b.w, sp.YMax()};
    const SourceSpan midX = Middle(sx, sp.x, sp.XMax()), midY = Middle(sy, sp.y, sp.YMax());
    const float dx[4] = {local.x, local.x + left, local.XMax() - right, local.XMax()};
    const float dy[4] = {local.y, local.y + bottom, local.YMax() - top, local.YMax()};
    const bool tiled = image.GetType() == Image::Type::Tiled;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !image.FillCenter()) continue;
            if (dx[i + 1] - dx[i] <= 1e-3f || dy[j + 1] - dy[j] <= 1e-3f) continue;
            const SourceSpan x = i == 1 ? midX : SourceSpan{sx[i], sx[i + 1] - sx[i]};
            const SourceSpan y = j == 1 ? midY : SourceSpan{sy[j], sy[j + 1] - sy[j]};
            if (x.size <= 0 || y.size <= 0) continue;
            for (const Piece& py : Pieces(dy[j], dy[j + 1], y.from, y.size, tiled && j == 1))
                for (const Piece& px : Pieces(dx[i], dx[i + 1], x.from, x.size, tiled && i == 1)) {
                    const SDL_Rect src = TexturePixels({px.src, py.src, px.size, py.size}, pixels.h);
                    const Rect screen = ScreenBox(at, Rect::MinMaxRect(px.from, py.from, px.to, py.to));
                    DrawSprite(sprite.TextureName(), src, screen, color);
                }
        }
}

void SceneRenderer::DrawRadial(const Image& image, const Placement& at, const Rect& local, const Rect& sp, Color color,
                               const SDL_Surface* pixels) {
    const SDL_Rect box = Pixels(ScreenBox(at, local));
    if (box.w <= 0 || box.h <= 0 || color.a <= 0) return;
    SDL_Texture* texture = nullptr;
    bool opaque = true;
    if (pixels) {
        const SizedTexture t =
            textures_.Get(image.GetSprite()->TextureName(), TexturePixels(sp, pixels->h), box.w, box.h);
        if (!t.texture) return;
        texture = t.texture, opaque = t.opaque;
    }
    const std::vector<Vec2> fan =
        RadialFan(image.GetFillMethod(), image.FillOrigin(), image.FillClockwise(), image.FillAmount());
    const SDL_Color rgba{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    std::vector<SDL_Vertex> vertices;
    for (Vec2 p : fan)
        vertices.push_back({{static_cast<float>(box.x) + p.x * static_cast<float>(box.w),
                             static_cast<float>(box.y) + (1 - p.y) * static_cast<float>(box.h)},
                            rgba,
                            {p.x, 1 - p.y}});
    std::vector<int> indices;
    for (int k = 1; k + 1 < static_cast<int>(fan.size()); ++k) indices.insert(indices.end(), {0, k, k + 1});
    const SDL_BlendMode blend = opaque && color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);  // the vertices carry the colour
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace eng
