#pragma once
// CommonStaticClassExtension: small helpers on images and nodes.

#include "engine/tween/tween.hpp"

namespace eng {
class Image;
class Node;
}  // namespace eng

class CommonStaticClassExtension {
public:
    /// Fades the image's alpha from `start` to `end` over `duration` seconds; every step keeps
    /// the red, green and blue the image had at the call. The tween dies with the image.
    static eng::Tween TweenAlpha(eng::Image* image, float start, float end, float duration);
    /// Destroys every child of `trans` now (not at the end of the frame), last child first;
    /// their disable and destroy hooks have run when it returns.
    static void DestroyChildTranform(eng::Node* trans);
};
