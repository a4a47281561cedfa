#include "ui_framework/effects/tweeners/tween_alpha.hpp"

#include "engine/board2d/sprite_renderer.hpp"
#include "engine/core/mathf.hpp"
#include "engine/ui/canvas_group.hpp"
#include "ui_framework/effects/tweeners/tween_targets.hpp"

void TweenAlpha::Cache() {
    eng::Node* node = GetNode();
    material_.reset();
    if (auto* group = node->GetComponent<eng::CanvasGroup>()) {
        kind_ = Kind::CanvasGroup, target_ = group;
    } else if (auto* graphic = node->GetComponent<eng::Graphic>()) {
        kind_ = Kind::Graphic, target_ = graphic;
    } else if (auto* sprite = node->GetComponent<eng::SpriteRenderer>()) {
        kind_ = Kind::SpriteRenderer, target_ = sprite;
    } else if (auto* renderer = node->GetComponent<Renderer>(); renderer && renderer->material) {
        kind_ = Kind::Material, material_ = renderer->material;
    } else if (auto* light = node->GetComponent<Light>()) {
        kind_ = Kind::Light, target_ = light, baseIntensity_ = light->intensity;
    } else if (auto* below = node->GetComponentInChildren<eng::Graphic>(true)) {
        kind_ = Kind::Graphic, target_ = below;
    } else {
        kind_ = Kind::None;  // looked up again next time: the target may be added later
    }
}

float TweenAlpha::Value() {
    if (kind_ == Kind::None) Cache();
    switch (kind_) {
        case Kind::CanvasGroup:
            if (auto* g = dynamic_cast<eng::CanvasGroup*>(target_.Get())) return g->Alpha();
            break;
        case Kind::Graphic:
            if (auto* g = dynamic_cast<eng::Graphic*>(target_.Get())) return g->GetColor().a;
            break;
        case Kind::SpriteRenderer:
            if (auto* s = dynamic_cast<eng::SpriteRenderer*>(target_.Get())) return s->color.a;
            break;
        case Kind::Material:
            return material_->color.a;
        case Kind::Light:
        case Kind::None:
            break;
    }
    return 1;
}

void TweenAlpha::SetValue(float v) {
    if (kind_ == Kind::None) Cache();
    switch (kind_) {
        case Kind::CanvasGroup:
            if (auto* g = dynamic_cast<eng::CanvasGroup*>(target_.Get())) g->SetAlpha(v);
            break;
        case Kind::Graphic:
            if (auto* g = dynamic_cast<eng::Graphic*>(target_.Get())) g->SetColor(g->GetColor().WithAlpha(v));
            break;
        case Kind::SpriteRenderer:
            if (auto* s = dynamic_cast<eng::SpriteRenderer*>(target_.Get())) s->color.a = v;
            break;
        case Kind::Material:
            material_->color.a = v;
            break;
        case Kind::Light:
            if (auto* l = dynamic_cast<Light*>(target_.Get())) l->intensity = baseIntensity_ * v;
            break;
        case Kind::None:
            break;
    }
}

void TweenAlpha::OnUpdate(float factor, bool /*isFinished*/) { SetValue(eng::Mathf::Lerp(from, to, factor)); }

TweenAlpha* TweenAlpha::Begin(eng::Node* go, float seconds, float alpha, float startDelay) {
    return BeginFromCurrent(go, seconds, alpha, startDelay);
}
