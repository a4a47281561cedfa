#pragma once
// FlyResource: one flying reward icon (a gold coin, a story ticket). When it is enabled it
// spreads out from where it was spawned, then flies on a bent path to its target (a random ease
// across, in-cubic down) while shrinking to 0.7, then shrinks away, raises onFlyingFinished with
// the amount it carries and goes back to its pool 0.3 s later. Everything runs on real time.
// An icon without a target only shrinks and raises its arrival at once.
//
// An icon disabled or destroyed in flight counts as arrived: it raises onFlyingFinished then, so
// whoever counts landings (the gold counter's hold) is never left waiting. Icon templates are
// saved inactive, so the pool's spare copies never start a flight.

#include <cstdint>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/tween/ease.hpp"

class SpawnResourceController;

class FlyResource : public eng::Component {
public:
    /// Seconds of the shrink at the end and of the wait before the return to the pool.
    static constexpr float kVanishSeconds = 0.3f;

    /// The most icons one flight of this kind spawns.
    int32_t FlyItemMaxCount = 10;
    /// Where the icon flies; none means it does not fly.
    eng::Handle<eng::Node> target;
    /// Half-extent of the spread around the controller's origin.
    eng::Vec2 randomPosRange{0, 0};
    /// Range (minimum, maximum) of the spread time, seconds.
    eng::Vec2 firstScaleTimeRange{0.3f, 0.5f};
    /// Range (minimum, maximum) of the flight time, seconds.
    eng::Vec2 moveBackTimeRange{0.6f, 0.9f};
    /// Taken from SpawnResourceController::instance when not set.
    eng::Handle<eng::Node> spawnControllerTransform;
    eng::Handle<SpawnResourceController> spawnResourceController;
    /// Eases of the horizontal part of the flight, one picked at random.
    std::vector<eng::Ease> randCurve;
    /// The amount this icon carries.
    int64_t Value = 0;
    bool IsLastItem = false;
    /// Raised with Value when the icon arrives.
    eng::Event<int64_t> onFlyingFinished;

    void SetTarget(eng::Node* tg) { target = tg; }
    eng::Node* FlyingTarget() const { return target.Get(); }
    /// Where `target` sits on the controller's rectangle, as a world point.
    eng::Vec3 VerifyPosOnScreen(eng::Node* tg) const;
    /// Bounces the target's scale (a short punch on real time).
    void ShakeScaleTarget();
    /// True once this flight raised its arrival.
    bool HasArrived() const { return flight_->arrived; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Flight {
        bool started = false;
        bool arrived = false;
    };

    void OnSpawn();
    /// The flight proper, once the spread has ended.
    void FlyBack();
    /// Raises the arrival (once per flight) and returns the icon to its pool 0.3 s later.
    void Arrive();
    eng::Node* ControllerNode() const;

    eng::Transient<Flight> flight_;
};
