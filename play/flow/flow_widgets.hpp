#pragma once
// Small builders for the screen templates of the game's flow: rectangles, images with the game's
// art, labels and buttons, laid out in canvas units of the 1080 x 1920 reference screen.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.hpp"

namespace eng {
class Node;
class RectTransform;
class Image;
class Text;
class Button;
class Slider;
}  // namespace eng

namespace flow_widgets {

inline constexpr eng::Color kNavy{46 / 255.f, 58 / 255.f, 89 / 255.f, 1};
inline constexpr eng::Color kCream{1, 244 / 255.f, 224 / 255.f, 1};

/// A child rectangle of `size` at `pos`.
eng::RectTransform* Place(eng::Node* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos = {});
/// A child rectangle that fills `parent`.
eng::RectTransform* Fill(eng::Node* parent, const std::string& name);
/// A child image with the sprite `sprite` (none when empty).
eng::Image* Art(eng::Node* parent, const std::string& name, const std::string& sprite, eng::Vec2 size,
                eng::Vec2 pos = {});
/// A centred label.
eng::Text* Label(eng::Node* parent, const std::string& name, const std::string& text, int size, eng::Vec2 box,
                 eng::Vec2 pos, eng::Color colour = kCream);
/// A button with a face image and a centred "Label" child.
eng::Button* Button(eng::Node* parent, const std::string& name, const std::string& sprite, const std::string& text,
                    eng::Vec2 size, eng::Vec2 pos);
/// The detached root of a screen template named `name`: a rectangle that fills its parent, with
/// the background art "UI/Loading/Background" stretched over it.
std::unique_ptr<eng::Node> ScreenRoot(const std::string& name);
/// A horizontal slider over `min`..`max` with the loading track and fill art.
eng::Slider* Slider(eng::Node* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, float min, float max);

}  // namespace flow_widgets
