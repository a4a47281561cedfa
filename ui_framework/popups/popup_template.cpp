/*
 * Assembles the common parts of popup templates and offers small widget builders for their
 * contents. The layer parts go on the root before the popup component, and the shared parts after
 * it, because they are wired into that component's fields. ArtImage and Label both build on
 * Widget, and Label picks its colour from the art it is placed on.
 */
#include "ui_framework/popups/popup_template.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/board2d/sprite.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "ui_framework/effects/tweeners/tween_alpha.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"

namespace popup_template_detail {

void AddLayerParts(eng::Node& root) {
    auto* rect = root.AddComponent<eng::RectTransform>();
    // Anchors at opposite corners with zero offset and zero size make the rectangle follow its
    // parent's size.
    rect->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    root.AddComponent<eng::CanvasGroup>();
}

void AddSharedParts(eng::Node& root, GamePopupBase& popup, const PopupTemplateSettings& settings) {
    popup.timeDelayDestroy = settings.timeDelayDestroy;
    if (settings.withAnimator) {
        auto* animator = root.AddComponent<eng::Animator>();
        // Starting from any state lets "Close" take effect even while the open animation is still
        // playing.
        animator->AddTransition(std::string(eng::Animator::kAnyState), "Open", "Open");
        animator->AddTransition(std::string(eng::Animator::kAnyState), "Close", "Close");
        popup.appearAnimator = animator;
    }
    if (settings.fadeSeconds > 0) {
        auto* fade = root.AddComponent<TweenAlpha>();
        fade->from = 0;
        fade->to = 1;
        fade->duration = settings.fadeSeconds;
        // Real time lets the fade finish while the game's time scale is 0.
        fade->ignoreTimeScale = true;
        popup.appearTweenAlpha = fade;
    }
    if (!settings.appearClip.empty()) popup.appearAudioClip = eng::Resources::Load<eng::AudioClip>(settings.appearClip);
}

}  // namespace popup_template_detail

namespace template_parts {

namespace {

/// Text on the light art.
const eng::Color kInk{46 / 255.f, 58 / 255.f, 89 / 255.f, 1};

/// Whether the nearest image at or above `node` shows a sprite sliced by a border: the light panel
/// and button art.
bool OnSlicedArt(const eng::Node* node) {
    // The search stops at the first image found, so a plain image between the label and a sliced
    // panel makes the answer false.
    const eng::Image* image = nullptr;
    for (; node && !image; node = node->Parent()) image = node->GetComponent<eng::Image>();
    if (!image || image->GetType() != eng::Image::Type::Sliced || !image->GetSprite()) return false;
    // The type alone is not enough: ArtImage marks its images as sliced even when their sprite has
    // no border.
    return !(image->GetSprite()->Border() == eng::Vec4::Zero());
}

}  // namespace

eng::Node* Widget(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    eng::Node* node = parent->CreateChild(std::move(name));
    // With both anchors at the centre, the size is absolute and does not change with the parent.
    node->AddComponent<eng::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return node;
}

eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, int fontSize) {
    auto* text = Widget(parent, std::move(name), position, size)->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    // The parent is tested, so it must already have its image and sprite when the label is made;
    // otherwise the text keeps its default colour.
    if (OnSlicedArt(parent)) text->SetColor(kInk);
    return text;
}

eng::Image* ArtImage(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, const char* sprite) {
    auto* image = Widget(parent, std::move(name), position, size)->AddComponent<eng::Image>();
    image->SetSprite(eng::Resources::Load<eng::Sprite>(sprite));
    image->SetType(eng::Image::Type::Sliced);
    return image;
}

}  // namespace template_parts

void RegisterPopupTemplate(std::string_view className, eng::TemplateBuilder builder) {
    // The path comes from the popup manager's own helper, so the naming rule stays in one place.
    eng::Resources::RegisterTemplate(GamePopupManager::TemplatePath(className), std::move(builder));
}
