/*
 * Fades whichever target the object offers, through one cached choice. Value and SetValue call
 * Cache while no target kind is known, then switch on the kind found; OnUpdate interpolates
 * between the end values and writes the result through SetValue. Once a kind is found it is kept,
 * so a component of higher priority added later does not take over.
 */
#include "ui_framework/effects/tweeners/tween_alpha.hpp"

#include "engine/board2d/sprite_renderer.hpp"
#include "engine/core/mathf.hpp"
#include "engine/ui/canvas_group.hpp"
#include "ui_framework/effects/tweeners/tween_targets.hpp"

void TweenAlpha::Cache() {
    eng::Node* node = GetNode();
    found_->material.reset();
    // The order of the tests is the priority: an object with both a canvas group and a graphic
    // fades through the group, and its graphic's own colour is left alone.
    if (auto* group = node->GetComponent<eng::CanvasGroup>()) {
        found_->kind = Kind::CanvasGroup, found_->target = group;
    } else if (auto* graphic = node->GetComponent<eng::Graphic>()) {
        found_->kind = Kind::Graphic, found_->target = graphic;
    } else if (auto* sprite = node->GetComponent<eng::SpriteRenderer>()) {
        found_->kind = Kind::SpriteRenderer, found_->target = sprite;
    } else if (auto* renderer = node->GetComponent<Renderer>(); renderer && renderer->material) {
        // A renderer without a material falls through to the light test, so this kind implies a
        // non-null material and the Material cases can use it directly. The pointer is shared, so
        // a fade shows on everything that uses the same material.
        found_->kind = Kind::Material, found_->material = renderer->material;
    } else if (auto* light = node->GetComponent<Light>()) {
        found_->kind = Kind::Light, found_->target = light, found_->baseIntensity = light->intensity;
    } else if (auto* below = node->GetComponentInChildren<eng::Graphic>(true)) {
        found_->kind = Kind::Graphic, found_->target = below;
    } else {
        found_->kind = Kind::None;  // looked up again next time: the target may be added later
    }
}

float TweenAlpha::Value() {
    if (found_->kind == Kind::None) Cache();
    switch (found_->kind) {
        case Kind::CanvasGroup:
            if (auto* g = dynamic_cast<eng::CanvasGroup*>(found_->target.Get())) return g->Alpha();
            break;
        case Kind::Graphic:
            if (auto* g = dynamic_cast<eng::Graphic*>(found_->target.Get())) return g->GetColor().a;
            break;
        case Kind::SpriteRenderer:
            if (auto* s = dynamic_cast<eng::SpriteRenderer*>(found_->target.Get())) return s->color.a;
            break;
        case Kind::Material:
            return found_->material->color.a;
        case Kind::Light:
        case Kind::None:
            break;
    }
    return 1;
}

void TweenAlpha::SetValue(float v) {
    if (found_->kind == Kind::None) Cache();
    switch (found_->kind) {
        case Kind::CanvasGroup:
            if (auto* g = dynamic_cast<eng::CanvasGroup*>(found_->target.Get())) g->SetAlpha(v);
            break;
        case Kind::Graphic:
            // Colour and alpha are stored together, so the current colour is read back and only
            // its alpha replaced.
            if (auto* g = dynamic_cast<eng::Graphic*>(found_->target.Get())) g->SetColor(g->GetColor().WithAlpha(v));
            break;
        case Kind::SpriteRenderer:
            if (auto* s = dynamic_cast<eng::SpriteRenderer*>(found_->target.Get())) s->color.a = v;
            break;
        case Kind::Material:
            found_->material->color.a = v;
            break;
        case Kind::Light:
            // Scales the intensity remembered by Cache, not the current one, so repeated writes do
            // not compound: with a base of 2, writing 0.5 twice gives 1 both times.
            if (auto* l = dynamic_cast<Light*>(found_->target.Get())) l->intensity = found_->baseIntensity * v;
            break;
        case Kind::None:
            break;
    }
}

void TweenAlpha::OnUpdate(float factor, bool /*isFinished*/) { SetValue(eng::Mathf::Lerp(from, to, factor)); }

TweenAlpha* TweenAlpha::Begin(eng::Node* go, float seconds, float alpha, float startDelay) {
    return BeginFromCurrent(go, seconds, alpha, startDelay);
}
