/*
 * Reads and writes one position in the space chosen by two flags, which are checked again at each
 * call. An anchored position takes precedence over worldSpace, and without a rectangle rectPos has
 * no effect.
 */
#include "ui_framework/effects/tweeners/tween_position.hpp"

#include "engine/ui/rect_transform.hpp"

eng::Vec3 TweenPosition::Value() const {
    const eng::Node* node = GetNode();
    if (rectPos)
        if (auto* rect = eng::RectTransform::Of(node)) {
            eng::Vec2 p = rect->AnchoredPosition();
            return {p.x, p.y, 0};
        }
    return worldSpace ? node->Position() : node->LocalPosition();
}

void TweenPosition::SetValue(const eng::Vec3& v) {
    eng::Node* node = GetNode();
    if (rectPos)
        if (auto* rect = eng::RectTransform::Of(node)) {
            rect->SetAnchoredPosition({v.x, v.y});
            return;
        }
    if (worldSpace)
        node->SetPosition(v);
    else
        node->SetLocalPosition(v);
}

// Unclamped: from 0 to 10, a factor of 0.25 gives 2.5 and one of 1.1 would give 11.
void TweenPosition::OnUpdate(float factor, bool /*isFinished*/) { SetValue(from * (1 - factor) + to * factor); }

// Leaves both flags as they are, so pos is taken in the space the tweener is already set to.
TweenPosition* TweenPosition::Begin(eng::Node* go, float seconds, const eng::Vec3& pos) {
    return BeginFromCurrent(go, seconds, pos);
}

TweenPosition* TweenPosition::Begin(eng::Node* go, float seconds, const eng::Vec3& pos, bool inWorldSpace) {
    // The flag decides the space the start is read in, so it goes on first; the second Begin
    // finds the same tweener again.
    TweenPosition* comp = UITweener::Begin<TweenPosition>(go, seconds);
    if (!comp) return nullptr;
    comp->worldSpace = inWorldSpace;
    return BeginFromCurrent(go, seconds, pos);
}
