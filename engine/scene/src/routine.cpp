#include "engine/scene/routine.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/task.hpp"

namespace eng {

// ---- waits ----

namespace {
// Frame times are sums of frame deltas in doubles, and a delta such as 1/60 s is not exact in
// binary: 120 such frames add up to a hair under 2 s. A time within a nanosecond per second of
// a wait's end has reached it, so the wait ends in the frame that lands on its end.
bool Reached(double now, double until) { return now >= until - 1e-9 * std::max(1.0, std::abs(until)); }
}  // namespace

namespace detail {
RoutineWait Begin(RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    if (Engine* e = Engine::Current()) w.frame = e->GetTime().frameCount;
    return w;
}

void AdoptTaskCoroutine(RoutineState& state) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("A task coroutine was started with no engine running; it cannot wait for anything");
        state.control = std::make_shared<RoutineControl>();
        state.handle.resume();
        return;
    }
    e->Routines().AdoptTask(state);
}

}  // namespace detail

RoutineWait RoutineHandle::MakeWait(RoutineWait::Kind kind) {
    RoutineWait w = detail::Begin(kind);
    w.frame = 0;  // a finished routine releases its waiter in the same routine phase
    return w;
}

void RoutineHandle::Stop() {
    if (!IsRunning()) return;
    if (Engine* e = Engine::Current()) e->Routines().Stop(control_);
}

detail::SimpleWait<RoutineWait::Kind::NextFrame> NextFrame() { return {detail::Begin(RoutineWait::Kind::NextFrame)}; }

detail::SimpleWait<RoutineWait::Kind::Frames> WaitFrames(int64_t frames) {
    auto w = detail::Begin(RoutineWait::Kind::Frames);
    w.frames = std::max<int64_t>(1, frames);
    return {std::move(w)};
}

detail::SimpleWait<RoutineWait::Kind::ScaledSeconds> WaitForSeconds(double seconds) {
    auto w = detail::Begin(RoutineWait::Kind::ScaledSeconds);
    if (Engine* e = Engine::Current()) w.until = e->GetTime().time + seconds;
    return {std::move(w)};
}

detail::SimpleWait<RoutineWait::Kind::RealSeconds> WaitForSecondsRealtime(double seconds) {
    auto w = detail::Begin(RoutineWait::Kind::RealSeconds);
    if (Engine* e = Engine::Current()) w.until = e->GetClock().Now() + seconds;
    return {std::move(w)};
}

detail::SimpleWait<RoutineWait::Kind::Until> WaitUntil(std::function<bool()> predicate) {
    auto w = detail::Begin(RoutineWait::Kind::Until);
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

detail::SimpleWait<RoutineWait::Kind::While> WaitWhile(std::function<bool()> predicate) {
    auto w = detail::Begin(RoutineWait::Kind::While);
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

detail::SimpleWait<RoutineWait::Kind::EndOfFrame> WaitForEndOfFrame() {
    return {detail::Begin(RoutineWait::Kind::EndOfFrame)};
}

detail::SimpleWait<RoutineWait::Kind::FixedStep> WaitForFixedUpdate() {
    return {detail::Begin(RoutineWait::Kind::FixedStep)};
}

// ---- Routine ----

void Routine::promise_type::unhandled_exception() {
    std::string name = control && !control->name.empty() ? "Routine '" + control->name + "'" : std::string("Routine");
    CallLogged(name, [] { throw; });  // rethrows the exception being handled, to log it
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::SuspendAwaiting(RoutineState& awaiting) {
    Engine* e = Engine::Current();
    if (!e) return false;
    const RoutineControl* ctl = awaiting.control.get();
    const bool hosted = ctl && ctl->hosted;
    Component* host = hosted ? static_cast<Component*>(ObjectRegistry::Resolve(ctl->host)) : nullptr;
    // Stopped during this step, or its host went away or became inactive: the awaiting routine
    // ends at this suspension and the inner one never starts.
    if (hosted && (ctl->stopRequested || !host || host->IsBeingDestroyed() || !host->GetNode() ||
                   !host->GetNode()->ActiveInHierarchy()))
        return true;
    RoutineHandle child;
    if (host) {
        child = host->StartRoutine(std::move(*this));
    } else {
        // A task awaiting a routine: run it without a host.
        child = e->Routines().Start(nullptr, {}, std::move(*this));
    }
    if (ctl && ctl->stopRequested) return true;  // the inner routine's first step stopped this one
    if (!child.IsRunning()) return false;
    awaiting.wait = detail::Begin(RoutineWait::Kind::Routine);
    awaiting.wait.frame = 0;
    awaiting.wait.other = child.Control();
    return true;
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* host, std::string name, Routine routine) {
    auto h = std::exchange(routine.handle_, {});
    auto& st = h.promise();
    auto ctl = std::make_shared<RoutineControl>();
    ctl->serial = nextSerial_++;
    ctl->name = std::move(name);
    ctl->hosted = host != nullptr;
    if (host) {
        ctl->host = host->Id();
        ++host->routineCount_;
    }
    ctl->state = &st;
    st.control = ctl;
    st.handle = h;
    st.slot = entries_.size();
    entries_.push_back(&st);
    ++liveCount_;
    Resume(st);  // the first step runs inside the start call
    return RoutineHandle(ctl);
}

void RoutineScheduler::AdoptTask(RoutineState& state) {
    auto ctl = std::make_shared<RoutineControl>();
    ctl->serial = nextSerial_++;
    ctl->state = &state;
    state.control = ctl;
    state.slot = entries_.size();
    entries_.push_back(&state);
    ++liveCount_;
    // The first step runs from inside the coroutine's own initial suspension, so its frame
    // must outlive this call even when the task ends at once: it is reaped by the next pass.
    state.firstStep = true;
    Resume(state);
    if (!ctl->finished) state.firstStep = false;
}

bool RoutineScheduler::HostAlive(const RoutineControl& c) const {
    if (!c.hosted) return true;
    auto* host = static_cast<Component*>(ObjectRegistry::Resolve(c.host));
    return host && !host->IsBeingDestroyed() && host->GetNode() && host->GetNode()->ActiveInHierarchy();
}

bool RoutineScheduler::Ready(const RoutineState& s, Pass pass, uint64_t frame, double scaledTime,
                             double realTime) const {
    using K = RoutineWait::Kind;
    const RoutineWait& w = s.wait;
    switch (pass) {
        case Pass::EndOfFrame: return w.kind == K::EndOfFrame;
        case Pass::Fixed: return w.kind == K::FixedStep;
        case Pass::Frame: break;
    }
    if (frame <= w.frame && w.kind != K::Routine) return false;
    switch (w.kind) {
        case K::None:
        case K::NextFrame: return true;
        case K::Frames: return frame >= w.frame + static_cast<uint64_t>(w.frames);
        case K::ScaledSeconds: return Reached(scaledTime, w.until);
        case K::RealSeconds: return Reached(realTime, w.until);
        case K::Until: return !w.predicate || w.predicate();
        case K::While: return !w.predicate || !w.predicate();
        case K::Routine: return !w.other || w.other->finished;
        case K::EndOfFrame:
        case K::FixedStep: return false;
    }
    return false;
}

void RoutineScheduler::Resume(RoutineState& s) {
    auto ctl = s.control;  // keeps the control alive while the frame runs
    s.running = true;
    s.wait = RoutineWait{};
    ++depth_;
    s.handle.resume();
    --depth_;
    s.running = false;
    s.failure = nullptr;
    if (s.handle.done() || ctl->stopRequested) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    auto ctl = s.control;
    if (!ctl || ctl->finished) return;
    ctl->finished = true;
    ctl->state = nullptr;
    if (ctl->hosted)
        if (auto* host = static_cast<Component*>(ObjectRegistry::Resolve(ctl->host))) --host->routineCount_;
    --liveCount_;
    if (s.firstStep) return;  // reaped by the next pass
    if (s.slot < entries_.size() && entries_[s.slot] == &s) entries_[s.slot] = nullptr;
    s.handle.destroy();  // s is gone after this line
}

void RoutineScheduler::Reap(size_t index) {
    RoutineState* s = entries_[index];
    entries_[index] = nullptr;
    s->handle.destroy();
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineControl>& control) {
    if (!control || control->finished || !control->state) return;
    RoutineState& s = *control->state;
    if (s.running) {
        control->stopRequested = true;  // ends when it next suspends; never resumed again
        return;
    }
    Finish(s);
}

void RoutineScheduler::StopAllOn(ObjectId host) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineState* s = entries_[i];
        if (s && s->control->hosted && s->control->host == host) Stop(s->control);
    }
}

void RoutineScheduler::StopNamed(ObjectId host, const std::string& name) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineState* s = entries_[i];
        if (s && s->control->hosted && s->control->host == host && s->control->name == name) Stop(s->control);
    }
}

void RoutineScheduler::RunPass(Pass pass, uint64_t frame, double scaledTime, double realTime) {
    const size_t count = entries_.size();  // routines started during the pass wait for the next one
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        RoutineState* s = entries_[i];
        if (!s || s->running) continue;
        if (s->control->finished) {
            Reap(i);
            continue;
        }
        if (s->control->stopRequested) {
            Finish(*s);
            continue;
        }
        if (!HostAlive(*s->control)) {
            Finish(*s);  // the host went away: end silently
            continue;
        }
        if (s->handle.done()) {
            Finish(*s);
            continue;
        }
        bool ready;
        try {
            ready = Ready(*s, pass, frame, scaledTime, realTime);
        } catch (...) {
            s->failure = std::current_exception();  // thrown by a wait condition: rethrown at its co_await
            ready = true;
        }
        if (ready) {
            auto ctl = s->control;
            Resume(*s);
            if (ctl->finished) ResumeWaitersOf(ctl, count);
        }
    }
    if (pass == Pass::Frame && depth_ == 0) Compact();
}

void RoutineScheduler::ResumeWaitersOf(const std::shared_ptr<RoutineControl>& finished, size_t count) {
    // A routine waiting for one that just ended goes on in the same pass, as if the inner
    // routine's body were part of its own.
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        RoutineState* w = entries_[i];
        if (!w || w->running || w->wait.kind != RoutineWait::Kind::Routine || w->wait.other != finished) continue;
        if (w->control->finished || w->control->stopRequested || !HostAlive(*w->control)) continue;
        auto ctl = w->control;
        Resume(*w);
        if (ctl->finished) ResumeWaitersOf(ctl, count);
    }
}

void RoutineScheduler::Step(uint64_t frame, double scaledTime, double realTime) {
    RunPass(Pass::Frame, frame, scaledTime, realTime);
}

void RoutineScheduler::StepEndOfFrame(uint64_t frame) { RunPass(Pass::EndOfFrame, frame, 0, 0); }

void RoutineScheduler::StepFixed(uint64_t frame) { RunPass(Pass::Fixed, frame, 0, 0); }

void RoutineScheduler::Compact() {
    if (liveCount_ * 2 + 16 > entries_.size()) return;
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i]) continue;
        entries_[i]->slot = out;
        entries_[out++] = entries_[i];
    }
    entries_.resize(out);
}

size_t RoutineScheduler::ActiveCount() const { return liveCount_; }

void RoutineScheduler::Clear() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        RoutineState* s = entries_[i];
        if (!s || s->running) continue;
        if (s->control->finished)
            Reap(i);
        else
            Finish(*s);
    }
    entries_.clear();
    liveCount_ = 0;
}

}  // namespace eng
