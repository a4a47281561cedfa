#include "tween_core.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"

namespace eng::detail {

// ---- TweenCore ----

TweenCore::TweenCore(TweenWorld* w, std::unique_ptr<TweenDriver> d, double dur, Ease e)
    : ease(e), duration(dur > 0 ? dur : 0), world(w), driver(std::move(d)) {}

TweenCore::~TweenCore() = default;

namespace {
// Time sums of frame deltas such as 60 x 1/60 fall a hair short of the exact total; that
// much is not worth another frame.
constexpr double kTimeSlack = 1e-9;

bool Alive(ObjectId id) {
    if (id.IsNull()) return true;
    const Object* o = ObjectRegistry::Resolve(id);
    return o && !o->IsBeingDestroyed();
}
}  // namespace

bool TweenCore::TargetAlive() const noexcept { return Alive(target) && Alive(guard); }

void TweenCore::Fire(const std::function<void()>& fn, std::string_view what) {
    if (!fn) return;
    auto copy = fn;
    CallLogged([&] { return "Tween " + std::string(what) + " callback"; }, copy);
}

double TweenCore::TotalDuration() const noexcept { return loops < 0 ? -1 : duration * loops; }

double TweenCore::Span() const noexcept { return delay + duration * (loops < 0 ? 1 : loops); }

bool TweenCore::EnsureStartup() {
    if (killed) return false;
    if (startupDone) return true;
    if (!TargetAlive() || !driver || !driver->Startup(*this)) {
        KillInternal(false);
        return false;
    }
    startupDone = true;
    return true;
}

void TweenCore::Step(double dt) {
    if (killed || !playing || complete) return;
    dt *= timeScale;
    if (!(dt > 0)) dt = 0;
    if (!delayDone) {
        delayElapsed += dt;
        if (delayElapsed + kTimeSlack < delay) return;
        dt = std::max(0.0, delayElapsed - delay);
        delayDone = true;
    }
    Goto(position + dt, false);
}

void TweenCore::ApplyAt(int loop, double t) {
    const bool back = loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float p = static_cast<float>(back ? 1 - t : t);
    float eased;
    if (curve) {
        const float end = curve->EndTime();
        eased = curve->Evaluate(end > 0 ? p * end : p);
    } else {
        eased = EaseValue(ease, p);
    }
    driver->Apply(*this, eased, loop);
}

void TweenCore::Goto(double pos, bool forceFinish) {
    if (!EnsureStartup()) return;
    if (!started) {
        started = true;
        Fire(onStart, "OnStart");
        if (killed) return;
    }
    int loop;
    double t;
    bool finished = forceFinish;
    if (duration <= 0) {
        loop = loops > 0 ? loops - 1 : 0;
        t = 1;
        pos = 0;
        finished = true;
    } else if (loops > 0 && pos + kTimeSlack >= duration * loops) {
        loop = loops - 1;
        t = 1;
        pos = duration * loops;
        finished = true;
    } else {
        if (pos < 0) pos = 0;
        loop = static_cast<int>(std::floor((pos + kTimeSlack) / duration));
        t = std::clamp((pos - loop * duration) / duration, 0.0, 1.0);
        if (forceFinish) {  // an endless tween completes at the end of its current loop
            t = 1;
            pos = (loop + 1) * duration;
        }
    }
    position = pos;
    if (loop != lastLoop) {
        // Finish the loop left behind first, so a sequence's items and callbacks in it are not skipped.
        ApplyAt(lastLoop, loop > lastLoop ? 1.0 : 0.0);
        lastLoop = loop;
        if (killed || !TargetAlive()) {
            if (!killed) KillInternal(false);
            return;
        }
    }
    ApplyAt(loop, t);
    if (killed) return;
    Fire(onUpdate, "OnUpdate");
    if (killed) return;
    if (!finished) {
        complete = false;
        return;
    }
    if (complete) return;
    complete = true;
    Fire(onComplete, "OnComplete");
    // A completion callback may have restarted or killed the tween.
    if (!killed && complete && autoKill && !nested) KillInternal(true);
}

void TweenCore::Complete() {
    if (killed || complete) return;
    if (!TargetAlive()) {
        KillInternal(false);
        return;
    }
    delayDone = true;
    Goto(loops > 0 ? duration * loops : position, true);
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst) Complete();
    if (!killed) KillInternal(true);
}

void TweenCore::KillInternal(bool callbacks) {
    if (killed) return;
    killed = true;
    playing = false;
    if (driver) driver->Killed(callbacks);
    if (callbacks) Fire(onKill, "OnKill");
}

void TweenCore::Restart(bool includeDelay, bool play) {
    if (killed) return;
    if (startupDone) {
        if (!TargetAlive()) {
            KillInternal(false);
            return;
        }
        ApplyAt(0, 0);
        driver->ResetProgress(*this);
    }
    position = 0;
    lastLoop = 0;
    complete = false;
    playing = play;
    delayDone = !includeDelay || delay <= 0;
    delayElapsed = delayDone ? delay : 0;
}

void TweenCore::Release() {
    if (driver) driver->Release();
    driver.reset();
    onStart = onUpdate = onComplete = onKill = nullptr;
    world = nullptr;
}

// ---- TweenWorld ----

namespace {
struct Attached {
    Engine* engine;
    std::weak_ptr<TweenWorld> world;
};
std::vector<Attached>& Registry() {
    static std::vector<Attached> registry;
    return registry;
}
}  // namespace

TweenWorld::TweenWorld(uint32_t seed) : rng_(seed) {}

TweenWorld::~TweenWorld() {
    // The engine is going away: every tween dies without callbacks.
    for (auto& c : active_) c->KillInternal(false);
    for (auto& c : active_) c->Release();
}

TweenWorld* TweenWorld::For(Engine& engine, bool create) {
    auto& reg = Registry();
    // A world dies with its engine's hooks; forget those entries, so that an engine made
    // later at the same address starts afresh.
    reg.erase(std::remove_if(reg.begin(), reg.end(), [](const Attached& a) { return a.world.expired(); }), reg.end());
    for (auto& a : reg)
        if (a.engine == &engine) return a.world.lock().get();
    if (!create) return nullptr;
    auto world = std::make_shared<TweenWorld>(Rng::FreshSeed());
    Engine* e = &engine;
    engine.AddFrameHook(FramePhase::AfterRoutines, [world, e] {
        const TimeState& t = e->GetTime();
        world->Step(t.deltaTime, t.unscaledDeltaTime);
    });
    reg.push_back({&engine, world});
    return world.get();
}

TweenWorld* TweenWorld::Current(bool create) {
    Engine* e = Engine::Current();
    return e ? For(*e, create) : nullptr;
}

void TweenWorld::Add(std::shared_ptr<TweenCore> core) { active_.push_back(std::move(core)); }

void TweenWorld::Remove(const TweenCore* core) {
    if (stepping_) return;  // the step skips nested tweens and the sweep drops them
    active_.erase(std::remove_if(active_.begin(), active_.end(), [core](const auto& c) { return c.get() == core; }),
                  active_.end());
}

void TweenWorld::Step(double scaledDt, double realDt) {
    if (stepping_) return;
    stepping_ = true;
    // Tweens made during this step join the end of the list and wait for the next frame.
    const size_t count = active_.size();
    for (size_t i = 0; i < count && i < active_.size(); ++i) {
        std::shared_ptr<TweenCore> c = active_[i];  // callbacks may remove entries
        if (c->killed || c->nested) continue;
        if (!c->TargetAlive()) {
            c->KillInternal(false);
            continue;
        }
        c->Step(c->ignoreTimeScale ? realDt : scaledDt);
    }
    stepping_ = false;
    Sweep();
}

void TweenWorld::Sweep() {
    // Killed tweens are released only here, where no tween code is running: a kill requested
    // from inside a driver or callback must not free what is executing.
    std::vector<std::shared_ptr<TweenCore>> gone;
    auto split = std::stable_partition(active_.begin(), active_.end(),
                                       [](const auto& c) { return !c->killed && !c->nested; });
    gone.assign(split, active_.end());
    active_.erase(split, active_.end());
    for (auto& c : gone)
        if (c->killed) c->Release();  // may run destructors of captured objects
}

int TweenWorld::KillTarget(ObjectId target, bool complete) {
    if (target.IsNull()) return 0;
    std::vector<std::shared_ptr<TweenCore>> hits;
    for (auto& c : active_)
        if (!c->killed && !c->nested && c->target == target) hits.push_back(c);
    int killed = 0;
    for (auto& c : hits) {
        if (c->killed) continue;  // an earlier kill's callback killed it
        c->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenWorld::ActiveCount() const noexcept {
    int n = 0;
    for (auto& c : active_)
        if (!c->killed && !c->nested) ++n;
    return n;
}

Tween MakeTween(std::unique_ptr<TweenDriver> driver, double duration, Ease ease) {
    TweenWorld* world = TweenWorld::Current(true);
    if (!world) {
        Log::Error("Tweens: no engine is running; the tween was not made");
        return Tween();
    }
    auto core = std::make_shared<TweenCore>(world, std::move(driver), duration, ease);
    world->Add(core);
    return Tween(core);
}

}  // namespace eng::detail
