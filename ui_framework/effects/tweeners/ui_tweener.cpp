#include "ui_framework/effects/tweeners/ui_tweener.hpp"

#include <cmath>

#include "engine/core/mathf.hpp"
#include "engine/scene/time.hpp"

eng::Handle<UITweener> UITweener::current;

UITweener::UITweener(const UITweener& other)
    : eng::Component(other),
      method(other.method),
      style(other.style),
      animationCurve(other.animationCurve),
      ignoreTimeScale(other.ignoreTimeScale),
      delay(other.delay),
      duration(other.duration),
      steeperCurves(other.steeperCurves),
      tweenGroup(other.tweenGroup),
      useFixedStep(other.useFixedStep),
      onFinished(other.onFinished),
      timeScale(other.timeScale) {}  // a copy starts with fresh running state

float UITweener::amountPerDelta() {
    if (duration == 0) return 1000;
    if (mDuration != duration) {
        mDuration = duration;
        mAmountPerDelta = std::fabs(1.0f / duration) * eng::Mathf::Sign(mAmountPerDelta);
    }
    return mAmountPerDelta;
}

void UITweener::SetTweenFactor(float factor) { mFactor = eng::Mathf::Clamp01(factor); }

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
    if (!mStarted) {
        delta = 0;
        mStarted = true;
        mStartTime = time + delay;
    }
    if (time < mStartTime) return;

    mFactor += (duration == 0) ? 1.0f : amountPerDelta() * delta * timeScale;

    if (style == Style::Loop) {
        if (mFactor > 1) mFactor -= std::floor(mFactor);
    } else if (style == Style::PingPong) {
        if (mFactor > 1) {
            mFactor = 1 - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        } else if (mFactor < 0) {
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }

    if (style == Style::Once && (duration == 0 || mFactor > 1 || mFactor < 0)) {
        mFactor = eng::Mathf::Clamp01(mFactor);
        Sample(mFactor, true);
        SetEnabled(false);
        if (current.Get() != this) RunFinishCallbacks();
    } else {
        Sample(mFactor, false);
    }
}

void UITweener::RunFinishCallbacks() {
    eng::Handle<UITweener> before = current;
    eng::Handle<UITweener> self(this);
    current = this;
    EventDelegateList running = std::move(onFinished);
    onFinished = EventDelegateList();
    mTemp = &running;
    EventDelegate::Execute(&running);
    if (self) {  // a callback may have destroyed this tweener
        for (const auto& e : running)
            if (e && !e->oneShot) EventDelegate::Add(&onFinished, *e, e->oneShot);
        mTemp = nullptr;
    }
    current = before;
}

void UITweener::Play(bool forward) {
    mAmountPerDelta = std::fabs(amountPerDelta());
    if (!forward) mAmountPerDelta = -mAmountPerDelta;
    if (!Enabled()) {
        SetEnabled(true);
        mStarted = false;
    }
    DoUpdate();
}

void UITweener::ResetToBeginning() {
    mStarted = false;
    mFactor = amountPerDelta() < 0 ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void UITweener::Toggle() {
    if (mFactor > 0)
        mAmountPerDelta = -amountPerDelta();
    else
        mAmountPerDelta = std::fabs(amountPerDelta());
    SetEnabled(true);
}

void UITweener::Finish() {
    if (!Enabled()) return;
    Sample(mAmountPerDelta > 0 ? 1.0f : 0.0f, true);
    SetEnabled(false);
}

void UITweener::RemoveOnFinished(const EventDelegate& del) {
    EventDelegate::Remove(&onFinished, del);
    if (mTemp) EventDelegate::Remove(mTemp, del);
}

float UITweener::BounceLogic(float x) {
    if (x < 0.363636f) return 7.5685f * x * x;  // 7.5685 in this first segment, as the curve was tuned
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
    mStarted = false;
    mFactor = 0;
    duration = newDuration;
    mDuration = newDuration;
    delay = newDelay;
    mAmountPerDelta = newDuration > 0 ? std::fabs(1.0f / newDuration) : 1000.0f;
    style = Style::Once;
    animationCurve = eng::AnimationCurve::DefaultKeyPair();
    onFinished.Clear();
    if (mTemp) mTemp->Clear();
    SetEnabled(true);
}

void UITweener::EndAtOnceWhenInstant(float forDuration) {
    if (forDuration > 0) return;
    Sample(1, true);
    SetEnabled(false);
}
