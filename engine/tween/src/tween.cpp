/*
 * Forwards the calls of a tween handle to the shared core behind it, after checking what state the
 * core is in. Settings read at the start need a tween that has not started, playback control needs
 * one outside a sequence, and the other setters need one that is not killed. A refused call
 * changes nothing, and the setters still return the handle so that a chain goes on. Queries such
 * as Elapsed read the core even after the kill.
 */
#include "engine/tween/tween.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/object.hpp"
#include "tween_core.hpp"

namespace eng {
namespace {

using detail::TweenCore;

// The core when the handle controls a live tween.
TweenCore* Live(const std::shared_ptr<TweenCore>& core) { return core && !core->killed ? core.get() : nullptr; }

// The core when it may still be set up: live and not started.
TweenCore* Unstarted(const std::shared_ptr<TweenCore>& core, const char* what) {
    TweenCore* c = Live(core);
    if (c && c->started) {
        Log::Warning(std::string("Tween::") + what + " after the tween started is ignored");
        return nullptr;
    }
    return c;
}

// The core when it may be controlled on its own: live and not inside a sequence.
TweenCore* Controllable(const std::shared_ptr<TweenCore>& core, const char* what) {
    TweenCore* c = Live(core);
    // The sequence moves a nested tween with Goto, which ignores `playing`, so pausing the child
    // alone would have no effect.
    if (c && c->nested) {
        Log::Warning(std::string("Tween::") + what + " on a tween inside a sequence is ignored; control the sequence");
        return nullptr;
    }
    return c;
}

void FromGiven(const std::shared_ptr<TweenCore>& core, const detail::FromValue& start) {
    TweenCore* c = Unstarted(core, "From");
    if (!c) return;
    if (!c->TargetAlive()) {
        c->KillInternal(false);
        return;
    }
    // Marking startup as done keeps EnsureStartup from calling the driver's Startup, which would
    // read the start value anew over the given one.
    if (!c->driver->FromValueGiven(*c, start)) Log::Warning("Tween::From: this tween cannot start from a value of that type");
    else c->startupDone = true;
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Live(core_)) {
        c->ease = ease;
        // ApplyAt prefers a curve to the ease, so an old curve would hide the new ease.
        c->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenCore* c = Live(core_)) c->curve = curve;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = Unstarted(core_, "SetDelay")) c->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Live(core_)) {
        // Any negative count becomes -1 and 0 becomes 1; Goto tests for loops > 0, so a stored 0
        // would play without end.
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (TweenCore* c = Live(core_)) c->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Live(core_)) c->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (TweenCore* c = Live(core_)) c->target = target ? target->Id() : ObjectId{};
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (TweenCore* c = Live(core_)) c->timeScale = scale > 0 ? scale : 0;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenCore* c = Unstarted(core_, "SetRelative");
    if (c && c->startupDone) {
        Log::Warning("Tween::SetRelative after From is ignored");
    } else if (c && !c->driver->SetRelative(relative)) {
        Log::Warning("Tween::SetRelative: this tween has no relative form");
    }
    return *this;
}

Tween& Tween::From(bool relative) {
    TweenCore* c = Unstarted(core_, "From");
    if (!c) return *this;
    if (!c->TargetAlive()) {
        c->KillInternal(false);
        return *this;
    }
    if (!c->driver->From(*c, relative)) Log::Warning("Tween::From: this tween has no from form");
    else c->startupDone = true;
    return *this;
}

Tween& Tween::From(float start) {
    FromGiven(core_, start);
    return *this;
}
Tween& Tween::From(int start) {
    FromGiven(core_, start);
    return *this;
}
Tween& Tween::From(const Vec2& start) {
    FromGiven(core_, start);
    return *this;
}
Tween& Tween::From(const Vec3& start) {
    FromGiven(core_, start);
    return *this;
}
Tween& Tween::From(const Color& start) {
    FromGiven(core_, start);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    // Runs once in a tween's life, since Restart leaves `started` set.
    if (TweenCore* c = Live(core_)) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = Live(core_)) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenCore* c = Live(core_)) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    // Also runs when autoKill ends a completed tween, but not when the target has died.
    if (TweenCore* c = Live(core_)) c->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    // A nested tween may be killed: the sequence skips it from then on.
    if (TweenCore* c = Live(core_)) {
        // `complete` is not used here: the child stops at its present value and OnKill runs.
        if (c->nested) c->KillInternal(true);
        else c->Kill(complete);
    }
}

void Tween::Complete() {
    if (TweenCore* c = Controllable(core_, "Complete")) c->Complete();
}

void Tween::Pause() {
    if (TweenCore* c = Controllable(core_, "Pause")) c->playing = false;
}

void Tween::Play() {
    // Does not revive a completed tween, which Step skips; Restart does that.
    if (TweenCore* c = Controllable(core_, "Play")) c->playing = true;
}

void Tween::Restart(bool includeDelay) {
    if (TweenCore* c = Controllable(core_, "Restart")) c->Restart(includeDelay, true);
}

void Tween::Rewind(bool includeDelay) {
    if (TweenCore* c = Controllable(core_, "Rewind")) c->Restart(includeDelay, false);
}

bool Tween::IsActive() const noexcept { return Live(core_) != nullptr; }

bool Tween::IsPlaying() const noexcept {
    const TweenCore* c = Live(core_);
    return c && c->playing && !c->complete;
}

// No check for a live core: autoKill kills a tween on completion, and it must still count as
// complete afterwards.
bool Tween::IsComplete() const noexcept { return core_ && core_->complete; }

float Tween::Elapsed(bool includeLoops) const noexcept {
    if (!core_) return 0;
    double pos = core_->position;
    // With duration 2 and position 5, lastLoop is 2 and the result is 1; after three finished
    // loops it is 6 - 4 = 2, a full loop.
    if (!includeLoops && core_->duration > 0) pos -= core_->lastLoop * core_->duration;
    return static_cast<float>(pos);
}

float Tween::Duration(bool includeLoops) const noexcept {
    if (!core_) return 0;
    return static_cast<float>(includeLoops ? core_->TotalDuration() : core_->duration);
}

int Tween::CompletedLoops() const noexcept {
    if (!core_) return 0;
    // lastLoop counts from 0, so while playing it equals the loops done; an endless tween
    // completed in loop 4 reports 5.
    return core_->complete ? (core_->loops > 0 ? core_->loops : core_->lastLoop + 1) : core_->lastLoop;
}

}  // namespace eng
