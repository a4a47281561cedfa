#pragma once
// TweenColor: tweens the colour of the first target found on its object: a UI graphic; else a
// renderer's material, a sprite renderer or a light (switched off while r + g + b is at most
// 0.01); else a UI graphic below the object. Reading without a target gives opaque black.

#include <memory>

#include "engine/core/transient.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/graphic.hpp"
#include "ui_framework/effects/tweeners/value_tweener.hpp"

class TweenColor : public ValueTweener<TweenColor, eng::Color> {
public:
    /// A tweener with the default start and end values.
    TweenColor() : ValueTweener(eng::Color::White(), eng::Color::White()) {}
    /// Copies the settings; the copy finds its own target.
    TweenColor(const TweenColor& other) = default;

    /// The target's colour.
    eng::Color Value();
    /// Sets the target's colour.
    void SetValue(const eng::Color& c);

    /// Tweens `go` from its current colour to `color` over `seconds`.
    static TweenColor* Begin(eng::Node* go, float seconds, const eng::Color& color);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    enum class Kind { None, Graphic, Material, SpriteRenderer, Light };
    void Cache();

    /// The target found on the object; a copy looks for its own.
    struct Found {
        Kind kind = Kind::None;
        eng::Handle<eng::Component> target;
        std::shared_ptr<eng::Material> material;
    };
    eng::Transient<Found> found_;
};
