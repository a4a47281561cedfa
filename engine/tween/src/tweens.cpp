/*
 * Makes tweens of plain values from a getter and a setter, and acts on an engine's tweens as a
 * group. The To functions differ in the value type alone and leave the work to MakeValueTween.
 * Kill and ActiveCount look for the current engine's tween world without making one, whereas
 * SetRandomSeed and Attach make it if needed.
 */
#include "engine/tween/tweens.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "tween_core.hpp"
#include "value_driver.hpp"

namespace eng::Tweens {

// No object id is passed, so call SetTarget if the setter touches something that may die first.
Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return detail::MakeValueTween<float>("Tweens::To", std::move(getter), std::move(setter), endValue, duration);
}

Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration) {
    return detail::MakeValueTween<int>("Tweens::To", std::move(getter), std::move(setter), endValue, duration);
}

Tween ToVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, float duration) {
    return detail::MakeValueTween<Vec2>("Tweens::To", std::move(getter), std::move(setter), endValue, duration);
}

Tween ToVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float duration) {
    return detail::MakeValueTween<Vec3>("Tweens::To", std::move(getter), std::move(setter), endValue, duration);
}

Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    return detail::MakeValueTween<Color>("Tweens::To", std::move(getter), std::move(setter), endValue, duration);
}

int Kill(const Object* target, bool complete) {
    if (!target) return 0;
    detail::TweenWorld* world = detail::TweenWorld::Current(false);
    return world ? world->KillTarget(target->Id(), complete) : 0;
}

int ActiveCount() {
    detail::TweenWorld* world = detail::TweenWorld::Current(false);
    return world ? world->ActiveCount() : 0;
}

void SetRandomSeed(uint32_t seed) {
    // The world is made here if absent, so a seed given before the first tween is not lost.
    if (detail::TweenWorld* world = detail::TweenWorld::Current(true)) world->SetSeed(seed);
    else Log::Error("Tweens::SetRandomSeed: no engine is running");
}

// A second call finds the existing world and adds no second frame hook.
void Attach(Engine& engine) { detail::TweenWorld::For(engine, true); }

}  // namespace eng::Tweens
