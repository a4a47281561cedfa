#pragma once
/// Making tweens and controlling them by target.
///
///     float shown = 0;
///     Tweens::To([&] { return shown; }, [&](float v) { shown = v; }, 100.0f, 1.0f).SetTarget(label);
///
/// Stepping and the attach rule. The tweens of an engine are stepped once per frame at
/// FramePhase::AfterRoutines (after the routines, before LateUpdate). The first call into
/// this library that needs the tweens of Engine::Current() attaches them to that engine
/// (`Attach` does it ahead of time). They belong to that engine's frame hook: when the engine
/// is destroyed they go with it, killed without any callback, and a new engine starts with
/// none, so a fresh engine per test needs nothing special. Without an engine a tween cannot
/// be made: the call logs an error and returns a handle to no tween.
///
/// Within a frame: a tween made before the tween step (in Update, a routine, or between
/// frames in a test) is stepped in the same frame with that frame's delta; a tween made
/// during the tween step (in a tween callback) is first stepped in the next frame. Tweens
/// are stepped in the order they were made.
///
/// Shakes take their random directions from the engine's tween random source, seeded from
/// Rng's seed source unless `SetRandomSeed` fixes it.

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/color.hpp"
#include "engine/core/vec.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"

namespace eng {

class Engine;
class Object;

namespace Tweens {

/// Value types a getter/setter tween can drive.
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
                     std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;

/// A float tween through a getter and a setter (bound to no target unless SetTarget is called).
Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
/// An int tween; the setter gets the interpolated value rounded to the nearest int (halves to even).
Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
/// A Vec2 tween.
Tween ToVec2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue, float duration);
/// A Vec3 tween.
Tween ToVec3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float duration);
/// A colour tween (channels are not clamped, so overshooting eases overshoot the colour).
Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

/// The tween of a value through a getter and a setter; the type follows `endValue`.
template <TweenValue T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T endValue, float duration) {
    if constexpr (std::is_same_v<T, float>) return ToFloat(std::move(getter), std::move(setter), endValue, duration);
    else if constexpr (std::is_same_v<T, int>) return ToInt(std::move(getter), std::move(setter), endValue, duration);
    else if constexpr (std::is_same_v<T, Vec2>) return ToVec2(std::move(getter), std::move(setter), endValue, duration);
    else if constexpr (std::is_same_v<T, Vec3>) return ToVec3(std::move(getter), std::move(setter), endValue, duration);
    else return ToColor(std::move(getter), std::move(setter), endValue, duration);
}

/// An empty sequence, ready for Append and the rest.
Sequence NewSequence();

/// Kills every tween bound to `target`; with `complete` each first jumps to its end and runs
/// OnComplete. Returns how many were killed.
int Kill(const Object* target, bool complete = false);
/// Number of live tweens of the current engine (nested tweens count with their sequence).
int ActiveCount();
/// Fixes the random source of shakes for the current engine.
void SetRandomSeed(uint32_t seed);
/// Attaches the tweens of `engine` now (they attach on first use otherwise).
void Attach(Engine& engine);

}  // namespace Tweens
}  // namespace eng
