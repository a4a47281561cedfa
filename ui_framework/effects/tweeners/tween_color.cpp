#include "ui_framework/effects/tweeners/tween_color.hpp"

#include "engine/board2d/sprite_renderer.hpp"
#include "ui_framework/effects/tweeners/tween_targets.hpp"

void TweenColor::Cache() {
    eng::Node* node = GetNode();
    material_.reset();
    if (auto* graphic = node->GetComponent<eng::Graphic>()) {
        kind_ = Kind::Graphic, target_ = graphic;
    } else if (auto* renderer = node->GetComponent<Renderer>(); renderer && renderer->material) {
        kind_ = Kind::Material, material_ = renderer->material;
    } else if (auto* sprite = node->GetComponent<eng::SpriteRenderer>()) {
        kind_ = Kind::SpriteRenderer, target_ = sprite;
    } else if (auto* light = node->GetComponent<Light>()) {
        kind_ = Kind::Light, target_ = light;
    } else if (auto* below = node->GetComponentInChildren<eng::Graphic>(true)) {
        kind_ = Kind::Graphic, target_ = below;
    } else {
        kind_ = Kind::None;  // looked up again next time: the target may be added later
    }
}

eng::Color TweenColor::Value() {
    if (kind_ == Kind::None) Cache();
    switch (kind_) {
        case Kind::Graphic:
            if (auto* g = dynamic_cast<eng::Graphic*>(target_.Get())) return g->GetColor();
            break;
        case Kind::Material:
            return material_->color;
        case Kind::SpriteRenderer:
            if (auto* s = dynamic_cast<eng::SpriteRenderer*>(target_.Get())) return s->color;
            break;
        case Kind::Light:
            if (auto* l = dynamic_cast<Light*>(target_.Get())) return l->color;
            break;
        case Kind::None:
            break;
    }
    return eng::Color::Black();
}

void TweenColor::SetValue(const eng::Color& c) {
    if (kind_ == Kind::None) Cache();
    switch (kind_) {
        case Kind::Graphic:
            if (auto* g = dynamic_cast<eng::Graphic*>(target_.Get())) g->SetColor(c);
            break;
        case Kind::Material:
            material_->color = c;
            break;
        case Kind::SpriteRenderer:
            if (auto* s = dynamic_cast<eng::SpriteRenderer*>(target_.Get())) s->color = c;
            break;
        case Kind::Light:
            if (auto* l = dynamic_cast<Light*>(target_.Get())) {
                l->color = c;
                l->SetEnabled(c.r + c.g + c.b > 0.01f);
            }
            break;
        case Kind::None:
            break;
    }
}

void TweenColor::OnUpdate(float factor, bool /*isFinished*/) { SetValue(eng::Color::Lerp(from, to, factor)); }

TweenColor* TweenColor::Begin(eng::Node* go, float seconds, const eng::Color& color) {
    return BeginFromCurrent(go, seconds, color);
}
