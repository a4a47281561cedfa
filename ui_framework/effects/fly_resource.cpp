/*
 * Runs an icon's life as a chain: OnEnable starts the spread, the end of the spread calls FlyBack,
 * and the end of the flight calls Arrive. The flags in flight_ tie the steps together, so that
 * Arrive and OnDisable raise one arrival between them per enabling. The target is first read in
 * FlyBack, so a caller may still set it just after activating the icon.
 */
#include "ui_framework/effects/fly_resource.hpp"

#include "engine/core/random.hpp"
#include "engine/tween/node_tweens.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui_framework/effects/spawn_resource_controller.hpp"
#include "ui_framework/helpers/zembra_utils.hpp"
#include "ui_framework/pools/object_pool_manager.hpp"

namespace {

constexpr float kFlightEndScale = 0.7f;
constexpr float kPunchStrength = 0.1f;
constexpr float kPunchSeconds = 0.15f;

}  // namespace

void FlyResource::OnEnable() {
    OnSpawn();
    if (randCurve.empty()) randCurve.push_back(eng::Ease::InCubic);
}

void FlyResource::OnDisable() {
    // Stops the tweens first, so that no completion callback carries the flight on for a disabled
    // icon.
    eng::Tweens::Kill(GetNode());
    // A flight cut short still counts as an arrival.
    if (flight_->started && !flight_->arrived) {
        flight_->arrived = true;
        onFlyingFinished.Invoke(Value);
    }
}

eng::Node* FlyResource::ControllerNode() const {
    if (eng::Node* node = spawnControllerTransform.Get()) return node;
    if (SpawnResourceController* controller = spawnResourceController.Get()) return controller->GetNode();
    SpawnResourceController* controller = SpawnResourceController::instance.Get();
    return controller ? controller->GetNode() : nullptr;
}

void FlyResource::OnSpawn() {
    flight_ = Flight{true, false};
    eng::Node* node = GetNode();
    const float spread = eng::Random::Range(firstScaleTimeRange.x, firstScaleTimeRange.y);
    // A local position around the parent's origin, not an offset from the start: with
    // randomPosRange.x = 50 the icon ends at an x between -50 and 50 wherever it began.
    const eng::Vec3 to{eng::Random::Range(-randomPosRange.x, randomPosRange.x),
                       eng::Random::Range(-randomPosRange.y, randomPosRange.y), 0};
    eng::Tweens::LocalMove(node, to, spread).SetEase(eng::Ease::OutCubic).SetUpdate(true);
    eng::Handle<FlyResource> self(this);
    eng::Tweens::Scale(node, 1, spread).SetEase(eng::Ease::OutCubic).SetUpdate(true).OnComplete([self] {
        if (FlyResource* fly = self.GetLive()) fly->FlyBack();
    });
}

void FlyResource::FlyBack() {
    eng::Node* node = GetNode();
    const float flight = eng::Random::Range(moveBackTimeRange.x, moveBackTimeRange.y);
    eng::Tweens::Scale(node, kFlightEndScale, flight).SetEase(eng::Ease::Linear).SetUpdate(true);
    eng::Node* tg = target.Get();
    if (!tg) {
        Arrive();
        return;
    }
    // Worked out once, so a target that moves during the flight is not followed.
    const eng::Vec3 end = VerifyPosOnScreen(tg);
    const eng::Ease across = randCurve.empty()
                                 ? eng::Ease::InCubic
                                 : randCurve[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(randCurve.size())))];
    // X and Y are separate tweens of equal length, so different eases bend the path: at half time
    // InCubic has covered 0.125 of the way, Linear 0.5. When InCubic is picked here too, the path
    // is straight.
    eng::Tweens::MoveX(node, end.x, flight).SetEase(across).SetUpdate(true);
    eng::Handle<FlyResource> self(this);
    eng::Tweens::MoveY(node, end.y, flight).SetEase(eng::Ease::InCubic).SetUpdate(true).OnComplete([self] {
        FlyResource* fly = self.GetLive();
        if (!fly) return;
        eng::Tweens::Scale(fly->GetNode(), 0, kVanishSeconds).SetUpdate(true);
        fly->Arrive();
    });
}

void FlyResource::Arrive() {
    if (flight_->arrived) return;
    // Set before the event, so a listener that disables the icon does not make OnDisable raise it
    // again.
    flight_->arrived = true;
    onFlyingFinished.Invoke(Value);
    eng::Handle<eng::Node> node(GetNode());
    Zembra::ZembraUtils::DoAction(
        this,
        [node] {
            if (eng::Node* n = node.GetLive()) Zembra::Util::ObjectPoolManager::Unspawn(n);
        },
        kVanishSeconds, true);
}

eng::Vec3 FlyResource::VerifyPosOnScreen(eng::Node* tg) const {
    eng::Node* controller = ControllerNode();
    return SpawnResourceController::MapOntoCanvasOf(tg, controller ? controller->GetComponent<eng::RectTransform>() : nullptr,
                                                    controller);
}

void FlyResource::ShakeScaleTarget() {
    eng::Node* tg = target.Get();
    if (!tg) return;
    // Starts from scale 1, so a punch begun during another one does not build on a swollen scale.
    tg->SetLocalScale({1, 1, 1});
    eng::Handle<eng::Node> h(tg);
    eng::Tweens::PunchScale(tg, {kPunchStrength, kPunchStrength, kPunchStrength}, kPunchSeconds, 1, 1)
        .SetUpdate(true)
        .OnComplete([h] {
            if (eng::Node* n = h.Get()) n->SetLocalScale({1, 1, 1});
        });
}
