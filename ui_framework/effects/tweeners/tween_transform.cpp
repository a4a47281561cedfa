/*
 * Blends the world position, world rotation and local scale of the node between two placements.
 * Reference nodes are read anew at each step, so the tween follows them when they move.
 */
#include "ui_framework/effects/tweeners/tween_transform.hpp"

namespace {

void CopyPlacement(const eng::Node& source, eng::Node* target) {
    if (!target) return;
    target->SetPosition(source.Position());
    target->SetRotation(source.Rotation());
    target->SetLocalScale(source.LocalScale());
}

}  // namespace

void TweenTransform::OnUpdate(float factor, bool isFinished) {
    eng::Node* end = to.Get();
    if (!end) return;
    eng::Node* node = GetNode();
    // Taken before the first write, so later steps blend from a fixed placement and not from a
    // node already moved. It is taken with `from` set too, and takes over if that node goes away.
    if (!start_->captured) {
        start_->captured = true;
        start_->pos = node->Position();
        start_->rot = node->Rotation();
        start_->scale = node->LocalScale();
    }
    eng::Vec3 pos = start_->pos, scale = start_->scale;
    eng::Quat rot = start_->rot;
    if (eng::Node* start = from.Get()) {
        pos = start->Position();
        rot = start->Rotation();
        scale = start->LocalScale();
    }
    node->SetPosition(pos * (1 - factor) + end->Position() * factor);
    node->SetLocalScale(scale * (1 - factor) + end->LocalScale() * factor);
    node->SetRotation(eng::Quat::Slerp(rot, end->Rotation(), factor));
    // The end placement must be written first, because the move under `to` keeps whatever world
    // placement the node has then.
    if (parentWhenFinished && isFinished) node->SetParent(end, true);
}

void TweenTransform::SetStartToCurrentValue() { CopyPlacement(*GetNode(), from.Get()); }

void TweenTransform::SetEndToCurrentValue() { CopyPlacement(*GetNode(), to.Get()); }

TweenTransform* TweenTransform::Begin(eng::Node* go, float seconds, eng::Node* toNode) {
    return Begin(go, seconds, nullptr, toNode);
}

TweenTransform* TweenTransform::Begin(eng::Node* go, float seconds, eng::Node* fromNode, eng::Node* toNode) {
    TweenTransform* comp = UITweener::Begin<TweenTransform>(go, seconds);
    if (!comp) return nullptr;
    comp->from = fromNode;
    comp->to = toNode;
    // Needs both handles set, as an instant tween samples here.
    comp->EndAtOnceWhenInstant(seconds);
    return comp;
}
