/*
 * Tweens the whole colour, alpha included, of one target that Cache picks and Value and SetValue
 * share. The lookup repeats only while nothing has been found; OnUpdate then interpolates and
 * writes through SetValue at each step.
 */
#include "ui_framework/effects/tweeners/tween_color.hpp"

#include "engine/board2d/sprite_renderer.hpp"
#include "ui_framework/effects/tweeners/tween_targets.hpp"

void TweenColor::Cache() {
    eng::Node* node = GetNode();
    found_->material.reset();
    // A renderer's material is tried before a sprite renderer here, the reverse of TweenAlpha, so
    // the two tweeners can settle on different targets on one object.
    if (auto* graphic = node->GetComponent<eng::Graphic>()) {
        found_->kind = Kind::Graphic, found_->target = graphic;
    } else if (auto* renderer = node->GetComponent<Renderer>(); renderer && renderer->material) {
        found_->kind = Kind::Material, found_->material = renderer->material;
    } else if (auto* sprite = node->GetComponent<eng::SpriteRenderer>()) {
        found_->kind = Kind::SpriteRenderer, found_->target = sprite;
    } else if (auto* light = node->GetComponent<Light>()) {
        found_->kind = Kind::Light, found_->target = light;
    } else if (auto* below = node->GetComponentInChildren<eng::Graphic>(true)) {
        // Stored as the same kind as a graphic on the object itself, so reads and writes need no
        // separate case for one found below.
        found_->kind = Kind::Graphic, found_->target = below;
    } else {
        found_->kind = Kind::None;  // looked up again next time: the target may be added later
    }
}

eng::Color TweenColor::Value() {
    if (found_->kind == Kind::None) Cache();
    switch (found_->kind) {
        case Kind::Graphic:
            if (auto* g = dynamic_cast<eng::Graphic*>(found_->target.Get())) return g->GetColor();
            break;
        case Kind::Material:
            return found_->material->color;
        case Kind::SpriteRenderer:
            if (auto* s = dynamic_cast<eng::SpriteRenderer*>(found_->target.Get())) return s->color;
            break;
        case Kind::Light:
            if (auto* l = dynamic_cast<Light*>(found_->target.Get())) return l->color;
            break;
        case Kind::None:
            break;
    }
    // Reached when no target was found, or when the stored handle no longer yields a component of
    // the expected type.
    return eng::Color::Black();
}

void TweenColor::SetValue(const eng::Color& c) {
    if (found_->kind == Kind::None) Cache();
    switch (found_->kind) {
        case Kind::Graphic:
            if (auto* g = dynamic_cast<eng::Graphic*>(found_->target.Get())) g->SetColor(c);
            break;
        case Kind::Material:
            found_->material->color = c;
            break;
        case Kind::SpriteRenderer:
            if (auto* s = dynamic_cast<eng::SpriteRenderer*>(found_->target.Get())) s->color = c;
            break;
        case Kind::Light:
            if (auto* l = dynamic_cast<Light*>(found_->target.Get())) {
                l->color = c;
                // Decided anew on each write, so a light that went dark comes back on as its
                // colour rises. Alpha does not count: 0.003 in each of r, g and b sums to 0.009
                // and switches it off, while 0.004 each sums to 0.012 and keeps it on.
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
