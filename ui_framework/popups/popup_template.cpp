#include "ui_framework/popups/popup_template.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "ui_framework/effects/tweeners/tween_alpha.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"

namespace popup_template_detail {

void AddLayerParts(eng::Node& root) {
    auto* rect = root.AddComponent<eng::RectTransform>();
    rect->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    root.AddComponent<eng::CanvasGroup>();
}

void AddSharedParts(eng::Node& root, GamePopupBase& popup, const PopupTemplateSettings& settings) {
    popup.timeDelayDestroy = settings.timeDelayDestroy;
    if (settings.withAnimator) {
        auto* animator = root.AddComponent<eng::Animator>();
        animator->AddTransition(std::string(eng::Animator::kAnyState), "Open", "Open");
        animator->AddTransition(std::string(eng::Animator::kAnyState), "Close", "Close");
        popup.appearAnimator = animator;
    }
    if (settings.fadeSeconds > 0) {
        auto* fade = root.AddComponent<TweenAlpha>();
        fade->from = 0;
        fade->to = 1;
        fade->duration = settings.fadeSeconds;
        fade->ignoreTimeScale = true;
        popup.appearTweenAlpha = fade;
    }
    if (!settings.appearClip.empty()) popup.appearAudioClip = eng::Resources::Load<eng::AudioClip>(settings.appearClip);
}

}  // namespace popup_template_detail

namespace template_parts {

eng::Node* Widget(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size) {
    eng::Node* node = parent->CreateChild(std::move(name));
    node->AddComponent<eng::RectTransform>()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return node;
}

eng::Text* Label(eng::Node* parent, std::string name, eng::Vec2 position, eng::Vec2 size, int fontSize) {
    auto* text = Widget(parent, std::move(name), position, size)->AddComponent<eng::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace template_parts

void RegisterPopupTemplate(std::string_view className, eng::TemplateBuilder builder) {
    eng::Resources::RegisterTemplate(GamePopupManager::TemplatePath(className), std::move(builder));
}
