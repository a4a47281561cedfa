#pragma once
// TweenAlpha: fades the alpha of the first target found on its object: a canvas group; else a
// UI graphic, a sprite renderer, a renderer's material or a light (its intensity, as a share of
// the intensity it had when first found); else a UI graphic below the object. Reading without a
// target gives 1. Every popup fades in with one and plays it backwards when it closes.

#include <memory>

#include "engine/core/transient.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/graphic.hpp"
#include "ui_framework/effects/tweeners/value_tweener.hpp"

class TweenAlpha : public ValueTweener<TweenAlpha, float> {
public:
    /// A tweener with the default start and end values.
    TweenAlpha() : ValueTweener(1, 1) {}
    /// Copies the settings; the copy finds its own target.
    TweenAlpha(const TweenAlpha& other) = default;

    /// The target's alpha (1 without a target).
    float Value();
    /// Sets the target's alpha (nothing without a target).
    void SetValue(float v);

    /// Fades `go` from its current alpha to `alpha` over `seconds` after `startDelay`.
    static TweenAlpha* Begin(eng::Node* go, float seconds, float alpha, float startDelay = 0);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    enum class Kind { None, CanvasGroup, Graphic, SpriteRenderer, Material, Light };
    void Cache();

    /// The target found on the object; a copy looks for its own.
    struct Found {
        Kind kind = Kind::None;
        eng::Handle<eng::Component> target;
        std::shared_ptr<eng::Material> material;
        float baseIntensity = 1;
    };
    eng::Transient<Found> found_;
};
