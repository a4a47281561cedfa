#pragma once
// UITweener: the base of the kit's tweeners, components that drive one property of their
// object from a start value to an end value.
//
// A tweener steps a factor between 0 and 1 at a signed rate of 1 / duration per second, every
// frame (or in the fixed step), on real time when `ignoreTimeScale` is set and on scaled time
// otherwise (the fixed step is always scaled). The factor is shaped by the easing `method` and
// then by `animationCurve`, and handed to `OnUpdate`. `Once` tweens end when the factor leaves
// 0..1: they sample the end, disable themselves and run `onFinished`; `Loop` wraps the factor,
// `PingPong` reflects it and turns the rate around. The step that starts a tween (the first
// after it was enabled, or a Play on a disabled tweener) counts zero time and starts the delay.
// A tween of duration 0 adds 1 per step in either direction, so played in reverse it still
// lands on its forward end. Main thread only.

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/log.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/tween/animation_curve.hpp"
#include "ui_framework/effects/tweeners/event_delegate.hpp"
#include "ui_framework/effects/tweeners/type_name.hpp"

class UITweener : public eng::Component {
public:
    /// Easing of the factor.
    enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
    /// What happens at the ends.
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };
    /// Which way the factor moves.
    enum class Direction { Reverse = -1, Forward = 1 };

    /// The tweener whose finish callbacks are running now, else none.
    static eng::Handle<UITweener> current;

    Method method = Method::Linear;
    Style style = Style::Once;
    /// Applied after the easing; the default maps t to t. A curve without keys is skipped.
    eng::AnimationCurve animationCurve = eng::AnimationCurve::DefaultKeyPair();
    /// Run on real (unscaled) time.
    bool ignoreTimeScale = true;
    /// Seconds to wait after the tween starts.
    float delay = 0;
    /// Seconds from one end to the other.
    float duration = 1;
    /// Sharpens the eased curves.
    bool steeperCurves = false;
    /// Lets several tweeners of one kind share an object; Begin reuses only group 0.
    int32_t tweenGroup = 0;
    /// Step in the fixed step (on scaled time) instead of every frame.
    bool useFixedStep = false;
    /// Run when a Once tween ends.
    EventDelegateList onFinished;
    /// Speed multiplier.
    float timeScale = 1;

    /// Factor per second: 1000 for duration 0, else |1 / duration| with the sign of the last rate.
    float amountPerDelta();
    /// The progress, 0..1.
    float tweenFactor() const noexcept { return run_->factor; }
    /// Sets the progress (clamped to 0..1).
    void SetTweenFactor(float factor);
    /// Reverse while the rate is negative, else forward.
    Direction direction();

    /// Plays towards the end (`forward`) or the start; enables a disabled tweener, then steps once at once.
    virtual void Play(bool forward);
    /// Plays forward.
    void Play() { Play(true); }
    /// Plays forward.
    void PlayForward() { Play(true); }
    /// Plays towards the start.
    void PlayReverse() { Play(false); }
    /// Back to the start of the current direction (factor 1 in reverse, else 0), sampled, delay anew.
    void ResetToBeginning();
    /// Turns the direction around (reverse once the factor is above 0) and enables the tweener.
    void Toggle();
    /// Jumps to the end of the current direction and disables the tweener; no callbacks run.
    void Finish();

    /// Replaces `onFinished` with one entry for `call`.
    void SetOnFinished(EventDelegate::Callback call) { EventDelegate::Set(&onFinished, std::move(call)); }
    /// Replaces `onFinished` with a copy of `del`.
    void SetOnFinished(const EventDelegate& del) { EventDelegate::Set(&onFinished, del); }
    /// Adds an entry for `call`; returns it (for RemoveOnFinished).
    std::shared_ptr<EventDelegate> AddOnFinished(EventDelegate::Callback call) {
        return EventDelegate::Add(&onFinished, std::move(call));
    }
    /// Adds a copy of `del` unless an equal entry is listed.
    void AddOnFinished(const EventDelegate& del) { EventDelegate::Add(&onFinished, del); }
    /// Removes `del` from `onFinished` and from the list being run.
    void RemoveOnFinished(const EventDelegate& del);

    /// Eases `factor` (clamped to 0..1), applies the curve and hands the result to OnUpdate.
    void Sample(float factor, bool isFinished);

    /// Reads the target's value into the start value.
    virtual void SetStartToCurrentValue() {}
    /// Reads the target's value into the end value.
    virtual void SetEndToCurrentValue() {}

    /// The object's group-0 tweener of type T (added when there is none), reset to a fresh Once
    /// tween of `seconds` after `startDelay` and enabled; null, with an error, when it cannot be added.
    template <class T>
    static T* Begin(eng::Node* go, float seconds, float startDelay = 0);

    /// The bounce shape of BounceIn / BounceOut at `x` in 0..1.
    static float BounceLogic(float x);

protected:
    UITweener() = default;
    /// Copies the settings and the finish list; the running state starts fresh.
    UITweener(const UITweener& other) = default;

    /// The start step: one DoUpdate.
    void Start() override { DoUpdate(); }
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override { run_->started = false; }

    /// Applies the sampled `factor` to the target.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

    /// One step of the tween.
    void DoUpdate();
    /// For the derived Begin: a tween of duration 0 or less jumps to its end at once and stops.
    void EndAtOnceWhenInstant(float forDuration);

    /// The running state; a copy starts with a fresh one.
    struct Run {
        bool started = false;
        float startTime = 0;
        float duration = 0;
        float amountPerDelta = 1000;
        float factor = 0;
        /// The finish list being run, else null.
        EventDelegateList* temp = nullptr;
    };
    eng::Transient<Run> run_;

private:
    void ResetForBegin(float newDuration, float newDelay);
    void RunFinishCallbacks();
};

template <class T>
T* UITweener::Begin(eng::Node* go, float seconds, float startDelay) {
    static_assert(std::is_base_of_v<UITweener, T>, "Begin needs a tweener type");
    if (!go) {
        eng::Log::Error("Unable to add " + DemangledTypeName<T>() + " to null");
        return nullptr;
    }
    T* comp = go->GetComponent<T>();
    if (comp && comp->tweenGroup != 0) {
        comp = nullptr;
        for (T* c : go->GetComponents<T>()) {
            if (c->tweenGroup == 0) {
                comp = c;
                break;
            }
        }
    }
    if (!comp) {
        comp = go->AddComponent<T>();
        if (!comp) {
            eng::Log::Error("Unable to add " + DemangledTypeName<T>() + " to " + go->Path());
            return nullptr;
        }
    }
    static_cast<UITweener*>(comp)->ResetForBegin(seconds, startDelay);
    return comp;
}
