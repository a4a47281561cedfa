/*
 * Advances a stored factor by rate times time, folds it back or ends the tween according to the
 * style, and passes it through Sample, which shapes it and calls the derived OnUpdate. The sign of
 * the stored rate is the direction, so Play, Toggle and PingPong turn a tween around by changing
 * that sign. Begin resets this state first; a derived Begin then fills in its values and calls
 * EndAtOnceWhenInstant last, since that may sample them.
 */
#include "ui_framework/effects/tweeners/ui_tweener.hpp"

#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/scene/time.hpp"

eng::Handle<UITweener> UITweener::current;

float UITweener::amountPerDelta() {
    if (duration == 0) return 1000;
    // Recomputed only when `duration` has changed, keeping the direction: going from 2 to 4
    // seconds in reverse turns -0.5 into -0.25.
    if (run_->duration != duration) {
        run_->duration = duration;
        run_->amountPerDelta = std::fabs(1.0f / duration) * eng::Mathf::Sign(run_->amountPerDelta);
    }
    return run_->amountPerDelta;
}

void UITweener::SetTweenFactor(float factor) { run_->factor = eng::Mathf::Clamp01(factor); }

UITweener::Direction UITweener::direction() { return amountPerDelta() < 0 ? Direction::Reverse : Direction::Forward; }

void UITweener::Update() {
    if (!useFixedStep) DoUpdate();
}

void UITweener::FixedUpdate() {
    if (useFixedStep) DoUpdate();
}

void UITweener::DoUpdate() {
    const bool real = ignoreTimeScale && !useFixedStep;
    float delta = real ? eng::Time::UnscaledDeltaTimeF() : eng::Time::DeltaTimeF();
    // The frame's time also inside its fixed steps, so a delay ends at the same frame either way.
    float time = static_cast<float>(real ? eng::Time::UnscaledTime() : eng::Time::TimeSinceStart());
    if (!run_->started) {
        delta = 0;
        run_->started = true;
        run_->startTime = time + delay;
    }
    if (time < run_->startTime) return;

    run_->factor += (duration == 0) ? 1.0f : amountPerDelta() * delta * timeScale;

    if (style == Style::Loop) {
        if (run_->factor > 1) run_->factor -= std::floor(run_->factor);
    } else if (style == Style::PingPong) {
        if (run_->factor > 1) {
            // 1.25 becomes 0.75 on the way back; below 0, -0.25 becomes 0.25. The rate flips as
            // well, or the next step would leave the range again.
            run_->factor = 1 - (run_->factor - std::floor(run_->factor));
            run_->amountPerDelta = -run_->amountPerDelta;
        } else if (run_->factor < 0) {
            run_->factor = -run_->factor;
            run_->factor -= std::floor(run_->factor);
            run_->amountPerDelta = -run_->amountPerDelta;
        }
    }

    // The tests are strict, so with a duration above 0 a factor of exactly 1 is sampled as
    // unfinished and the tween ends a step later.
    if (style == Style::Once && (duration == 0 || run_->factor > 1 || run_->factor < 0)) {
        run_->factor = eng::Mathf::Clamp01(run_->factor);
        Sample(run_->factor, true);
        // Disabled before the callbacks run, so a callback that plays this tweener again can leave
        // it enabled. A tween that ends inside its own callbacks does not run them again.
        SetEnabled(false);
        if (current.Get() != this) RunFinishCallbacks();
    } else {
        Sample(run_->factor, false);
    }
}

void UITweener::RunFinishCallbacks() {
    eng::Handle<UITweener> before = current;
    eng::Handle<UITweener> self(this);
    current = this;
    // The list is moved aside so that callbacks can change `onFinished` while the old entries run;
    // afterwards the entries that are not one-shot are put back, behind those added meanwhile.
    EventDelegateList running = std::move(onFinished);
    onFinished = EventDelegateList();
    run_->temp = &running;
    EventDelegate::Execute(&running);
    if (self) {  // a callback may have destroyed this tweener
        for (const auto& e : running)
            if (e && !e->oneShot) EventDelegate::Add(&onFinished, *e, e->oneShot);
        run_->temp = nullptr;
    }
    current = before;
}

void UITweener::Play(bool forward) {
    run_->amountPerDelta = std::fabs(amountPerDelta());
    if (!forward) run_->amountPerDelta = -run_->amountPerDelta;
    if (!Enabled()) {
        SetEnabled(true);
        run_->started = false;
    }
    DoUpdate();
}

void UITweener::ResetToBeginning() {
    run_->started = false;
    run_->factor = amountPerDelta() < 0 ? 1.0f : 0.0f;
    Sample(run_->factor, false);
}

void UITweener::Toggle() {
    if (run_->factor > 0)
        run_->amountPerDelta = -amountPerDelta();
    else
        run_->amountPerDelta = std::fabs(amountPerDelta());
    SetEnabled(true);
}

void UITweener::Finish() {
    if (!Enabled()) return;
    Sample(run_->amountPerDelta > 0 ? 1.0f : 0.0f, true);
    SetEnabled(false);
}

void UITweener::RemoveOnFinished(const EventDelegate& del) {
    EventDelegate::Remove(&onFinished, del);
    // An entry left in the running list would be put back into `onFinished` after the run.
    if (run_->temp) EventDelegate::Remove(run_->temp, del);
}

float UITweener::BounceLogic(float x) {
    if (x < 0.363636f) return 7.5685f * x * x;  // 7.5685 in this first segment, as the curve was tuned
    // Each further segment is a parabola with its low point in the middle: 0.75 at x = 0.545454,
    // then 0.9375 and 0.984375, with 1 reached at x = 1.
    if (x < 0.727272f) {
        x -= 0.545454f;
        return 7.5625f * x * x + 0.75f;
    }
    if (x < 0.90909f) {
        x -= 0.818181f;
        return 7.5625f * x * x + 0.9375f;
    }
    x -= 0.9545454f;
    return 7.5625f * x * x + 0.984375f;
}

void UITweener::Sample(float factor, bool isFinished) {
    constexpr float pi = eng::Mathf::PI;
    constexpr float pi2 = pi * 2;
    float val = eng::Mathf::Clamp01(factor);
    switch (method) {
        case Method::Linear:
            break;
        case Method::EaseIn:
            val = 1 - std::sin(0.5f * pi * (1 - val));
            if (steeperCurves) val *= val;
            break;
        case Method::EaseOut:
            val = std::sin(0.5f * pi * val);
            if (steeperCurves) {
                val = 1 - val;
                val = 1 - val * val;
            }
            break;
        case Method::EaseInOut:
            val = val - std::sin(val * pi2) / pi2;
            if (steeperCurves) {
                // Maps to -1..1 so both halves are sharpened alike around the middle, then back:
                // 0.25 eases to about 0.091 and sharpens to about 0.017.
                val = val * 2 - 1;
                float sign = eng::Mathf::Sign(val);
                val = 1 - std::fabs(val);
                val = 1 - val * val;
                val = sign * val * 0.5f + 0.5f;
            }
            break;
        case Method::BounceIn:
            val = BounceLogic(val);
            break;
        case Method::BounceOut:
            val = 1 - BounceLogic(1 - val);
            break;
    }
    if (animationCurve.Length() > 0) val = animationCurve.Evaluate(val);
    OnUpdate(val, isFinished);
}

void UITweener::ResetForBegin(float newDuration, float newDelay) {
    run_->started = false;
    run_->factor = 0;
    duration = newDuration;
    // Stored together with the rate, so amountPerDelta() sees no change and keeps the forward rate
    // set here, even when the tweener last ran in reverse.
    run_->duration = newDuration;
    delay = newDelay;
    run_->amountPerDelta = newDuration > 0 ? std::fabs(1.0f / newDuration) : 1000.0f;
    style = Style::Once;
    animationCurve = eng::AnimationCurve::DefaultKeyPair();
    onFinished.Clear();
    // When a finish callback restarts its own tweener, the entries being run must go too, or they
    // would be put back into the cleared list.
    if (run_->temp) run_->temp->Clear();
    SetEnabled(true);
}

void UITweener::EndAtOnceWhenInstant(float forDuration) {
    if (forDuration > 0) return;
    Sample(1, true);
    SetEnabled(false);
}
