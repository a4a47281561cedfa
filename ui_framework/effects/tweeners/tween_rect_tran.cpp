/*
 * Tweens a rectangle's size, looking the rectangle up at each read and write instead of caching
 * it. Without one, reads give zero and writes do nothing.
 */
#include "ui_framework/effects/tweeners/tween_rect_tran.hpp"

#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"

eng::Vec2 TweenRectTran::Value() const {
    auto* rect = eng::RectTransform::Of(GetNode());
    return rect ? rect->SizeDelta() : eng::Vec2{};
}

void TweenRectTran::SetValue(const eng::Vec2& size) {
    auto* rect = eng::RectTransform::Of(GetNode());
    if (!rect) return;
    rect->SetSizeWithCurrentAnchors(eng::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(eng::Axis::Vertical, size.y);
    // Runs after both axes are set, so the parent's layout is rebuilt once per write and sees the
    // final size.
    if (auto* parent = rect->ParentRect()) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
}

void TweenRectTran::OnUpdate(float factor, bool /*isFinished*/) { SetValue(to * factor + from * (1 - factor)); }

TweenRectTran* TweenRectTran::Begin(eng::Node* go, float seconds, const eng::Vec3& pos) {
    // Drops z: a pos of (200, 80, 5) means 200 by 80.
    return BeginFromCurrent(go, seconds, eng::Vec2{pos.x, pos.y});
}

TweenRectTran* TweenRectTran::Begin(eng::Node* go, float seconds, const eng::Vec3& pos, bool /*inWorldSpace*/) {
    return Begin(go, seconds, pos);
}
