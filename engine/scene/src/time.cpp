/*
 * Static access to the current engine's time state, looked up afresh on every call. With no
 * current engine, getters return fixed defaults and setters do nothing.
 */
#include "engine/scene/time.hpp"

#include <algorithm>

#include "engine/scene/engine.hpp"

namespace eng {
namespace {
// Null when no engine is current, so callers test it before dereferencing.
TimeState* T() {
    Engine* e = Engine::Current();
    return e ? &e->GetTime() : nullptr;
}
}  // namespace

double Time::DeltaTime() { return T() ? T()->deltaTime : 0; }
double Time::UnscaledDeltaTime() { return T() ? T()->unscaledDeltaTime : 0; }
double Time::TimeSinceStart() { return T() ? T()->time : 0; }
double Time::UnscaledTime() { return T() ? T()->unscaledTime : 0; }
double Time::RealtimeSinceStartup() {
    Engine* e = Engine::Current();
    // Asks the clock directly instead of reading a value stored in TimeState.
    return e ? e->GetClock().Now() : 0;
}
double Time::TimeScale() { return T() ? T()->timeScale : 1; }
void Time::SetTimeScale(double scale) {
    // Negative scales clamp to zero: -0.5 stores 0. NaN also becomes 0, because of the argument
    // order.
    if (T()) T()->timeScale = std::max(0.0, scale);
}
double Time::FixedDeltaTime() { return T() ? T()->fixedDeltaTime : 0.02; }
void Time::SetFixedDeltaTime(double dt) {
    // Zero, negative or NaN steps are ignored, keeping the previous value.
    if (T() && dt > 0) T()->fixedDeltaTime = dt;
}
double Time::FixedTime() { return T() ? T()->fixedTime : 0; }
double Time::MaximumDeltaTime() { return T() ? T()->maximumDeltaTime : 1.0 / 3.0; }
void Time::SetMaximumDeltaTime(double dt) {
    if (T() && dt > 0) T()->maximumDeltaTime = dt;
}
uint64_t Time::FrameCount() { return T() ? T()->frameCount : 0; }
int Time::TargetFrameRate() { return T() ? T()->targetFrameRate : -1; }
void Time::SetTargetFrameRate(int fps) {
    if (T()) T()->targetFrameRate = fps;
}
bool Time::InFixedStep() { return T() && T()->inFixedStep; }

}  // namespace eng
