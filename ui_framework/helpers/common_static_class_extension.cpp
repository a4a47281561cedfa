/*
 * Fades an image's alpha through a tween and empties a node of its children, both through handles,
 * so objects destroyed along the way are skipped.
 */
#include "ui_framework/helpers/common_static_class_extension.hpp"

#include <vector>

#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"

eng::Tween CommonStaticClassExtension::TweenAlpha(eng::Image* image, float start, float end, float duration) {
    if (!image) return {};
    // Read once, so a colour set during the fade is overwritten by the next step.
    const eng::Color rgb = image->GetColor();
    eng::Handle<eng::Image> target(image);
    return eng::Tweens::ToFloat([start] { return start; },
                                [target, rgb](float alpha) {
                                    if (eng::Image* img = target.Get()) img->SetColor({rgb.r, rgb.g, rgb.b, alpha});
                                },
                                end, duration)
        .SetTarget(image);
}

void CommonStaticClassExtension::DestroyChildTranform(eng::Node* trans) {
    if (!trans) return;
    // Destroying a child changes the parent's list, so the children are collected first and the
    // loop walks this copy.
    std::vector<eng::Handle<eng::Node>> children;
    for (eng::Node* child : trans->Children()) children.emplace_back(child);
    // A destroy hook may destroy other children; those are skipped.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (eng::Node* child = it->Get()) eng::DestroyImmediate(child);
}
