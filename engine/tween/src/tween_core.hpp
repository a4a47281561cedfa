#pragma once
// The control object behind a Tween handle, the drivers that set values, and the per-engine
// list that steps them.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/scene/object.hpp"
#include "engine/tween/tween.hpp"

namespace eng {
class Engine;
}

namespace eng::detail {

class TweenCore;
class TweenWorld;

/// A start value given to From(value).
using FromValue = std::variant<float, int, Vec2, Vec3, Color>;

/// What a tween drives. The core calls a driver only while the tween's target lives.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    /// Reads the start values when the tween starts; false when they cannot be read.
    virtual bool Startup(TweenCore& core) = 0;
    /// Sets the value for the eased progress of loop `loop` (0-based).
    virtual void Apply(TweenCore& core, float eased, int loop) = 0;
    /// Plays from the end value (or current + end with `relative`) to the current value; sets
    /// the start at once. False when this kind of tween cannot.
    virtual bool From(TweenCore& core, bool relative) {
        (void)core;
        (void)relative;
        return false;
    }
    /// Plays from `start` to the end value; sets it at once. False for a value it cannot take.
    virtual bool FromValueGiven(TweenCore& core, const FromValue& start) {
        (void)core;
        (void)start;
        return false;
    }
    /// Makes the end value an offset from the start. False when this kind of tween cannot.
    virtual bool SetRelative(bool relative) {
        (void)relative;
        return false;
    }
    /// The tween went back to its start (restart or rewind).
    virtual void ResetProgress(TweenCore& core) { (void)core; }
    /// The tween was killed; `callbacks` says whether kill callbacks may run.
    virtual void Killed(bool callbacks) { (void)callbacks; }
    /// Drops everything held (nested tweens, captured functions).
    virtual void Release() {}
};

class TweenCore {
public:
    TweenCore(TweenWorld* world, std::unique_ptr<TweenDriver> driver, double duration, Ease ease);
    ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- options ---
    Ease ease;
    std::optional<AnimationCurve> curve;
    double duration;
    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    double timeScale = 1;
    ObjectId target;  // what Kill(target) matches; the tween dies with it
    ObjectId guard;   // a second object the tween dies with (the component a node tween writes)
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // --- state ---
    TweenWorld* world;  // valid while not killed
    std::unique_ptr<TweenDriver> driver;
    bool killed = false;
    bool playing = true;
    bool complete = false;
    bool startupDone = false;  // start values read
    bool started = false;      // OnStart ran
    bool delayDone = false;
    bool nested = false;       // belongs to a sequence
    double delayElapsed = 0;
    double position = 0;       // seconds played after the delay, over all loops
    int lastLoop = 0;

    /// True while the target (and guard) live and are not being destroyed.
    bool TargetAlive() const noexcept;
    /// One step of `dt` seconds of the tween's clock (the world picks scaled or real).
    void Step(double dt);
    /// Plays to `pos` seconds after the delay; `forceFinish` completes there.
    void Goto(double pos, bool forceFinish);
    /// Reads the start values once; kills the tween (no callbacks) when that fails.
    bool EnsureStartup();
    /// Jumps to the end and completes.
    void Complete();
    /// Kills; with `complete` first completes. Runs OnKill.
    void Kill(bool complete);
    /// Kills with or without callbacks.
    void KillInternal(bool callbacks);
    /// Back to the start; plays on when `play`.
    void Restart(bool includeDelay, bool play);
    /// Duration of all loops; -1 for endless loops.
    double TotalDuration() const noexcept;
    /// Time this tween takes inside a sequence: delay plus all loops (one loop when endless).
    double Span() const noexcept;
    /// Drops the driver and the callbacks (after the kill, once nothing runs them).
    void Release();
    /// Runs `fn` (a copy, so it may replace itself), logging anything it throws.
    static void Fire(const std::function<void()>& fn, std::string_view what);

private:
    void ApplyAt(int loop, double t);
};

/// The tweens of one engine.
class TweenWorld {
public:
    explicit TweenWorld(uint32_t seed);
    ~TweenWorld();
    TweenWorld(const TweenWorld&) = delete;
    TweenWorld& operator=(const TweenWorld&) = delete;

    /// The tweens of `engine`; made and attached when `create`, else null when there are none.
    static TweenWorld* For(Engine& engine, bool create);
    /// The tweens of Engine::Current(), or null without an engine (or when not made and not `create`).
    static TweenWorld* Current(bool create);

    /// Starts stepping `core` (from the next frame when added during the step).
    void Add(std::shared_ptr<TweenCore> core);
    /// Stops stepping `core` on its own (it joined a sequence).
    void Remove(const TweenCore* core);
    /// One frame.
    void Step(double scaledDt, double realDt);
    /// Kills every top-level tween bound to `target`; returns how many.
    int KillTarget(ObjectId target, bool complete);
    /// Live top-level tweens.
    int ActiveCount() const noexcept;
    /// The random source of shakes.
    Rng& Random() noexcept { return rng_; }
    void SetSeed(uint32_t seed) { rng_ = Rng(seed); }

private:
    void Sweep();

    std::vector<std::shared_ptr<TweenCore>> active_;  // in the order they were made
    bool stepping_ = false;
    Rng rng_;
};

/// Makes a tween of the current engine around `driver`; a handle to none (and an error) without an engine.
Tween MakeTween(std::unique_ptr<TweenDriver> driver, double duration, Ease ease = kDefaultEase);

}  // namespace eng::detail
