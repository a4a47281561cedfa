#pragma once
/// Tween handles: a small shared control object for one running (or prepared) tween.
///
/// Tweens are made by the functions in tweens.hpp (`Tweens::To`, the node shortcuts, the UI
/// shortcuts) and set up fluently:
///
///     Tweens::LocalMoveY(node, 200, 1).SetRelative().SetEase(Ease::OutCubic).OnComplete(done);
///
/// Timing. A tween waits its delay, then starts: it reads its start value at that moment (so
/// a tween queued behind another starts from where the other left off), runs OnStart, and
/// plays for its duration, once per loop. It runs on scaled time unless `SetUpdate(true)`
/// puts it on real time; `SetTimeScale` is its own speed factor. Each step sets the value,
/// then runs OnUpdate; the last step sets the exact end value, then runs OnComplete, then
/// (unless `SetAutoKill(false)`) kills the tween, which runs OnKill. Options set after the
/// tween started apply from the next step, except the delay, `From` and `SetRelative`.
///
/// Targets. A tween bound to a node or component (the shortcuts bind theirs, `SetTarget`
/// binds a getter/setter tween) dies with it: once the target is destroyed, or is being
/// destroyed, the tween is killed without touching it and without running any callback.
/// `Tweens::Kill(target)` kills every tween bound to a target.
///
/// A default-constructed or killed handle does nothing and reports inactive. Handles are
/// cheap to copy; copies control the same tween. Main thread only.

#include <functional>
#include <memory>

#include "engine/core/color.hpp"
#include "engine/core/vec.hpp"
#include "engine/tween/animation_curve.hpp"
#include "engine/tween/ease.hpp"

namespace eng {

class Object;

namespace detail {
class TweenCore;
}

enum class LoopType {
    Restart,      ///< every loop plays from the start to the end
    Yoyo,         ///< odd loops play back from the end to the start
    Incremental,  ///< every loop continues from where the last one ended (values only)
};

class Tween {
public:
    /// A handle to no tween.
    Tween() = default;

    // --- options (each returns this handle for chaining) ---
    /// Shapes the progress with `ease` (the default is OutQuad).
    Tween& SetEase(Ease ease);
    /// Shapes the progress with `curve`, stretched so that its time 0 .. last key time spans the tween.
    Tween& SetEase(const AnimationCurve& curve);
    /// Waits `seconds` (of the tween's own clock) before starting; only before the start.
    Tween& SetDelay(float seconds);
    /// Plays `loops` times (-1: forever; 0 counts as 1) in the given way.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Real time (true) or scaled time (false, the default).
    Tween& SetUpdate(bool ignoreTimeScale);
    /// With false the tween stays alive when it completes, so it can be restarted.
    Tween& SetAutoKill(bool autoKill);
    /// Binds the tween to a node or component: it dies with it and `Tweens::Kill(target)` reaches it.
    Tween& SetTarget(const Object* target);
    /// The tween's own speed factor (1 by default; negative counts as 0).
    Tween& SetTimeScale(float scale);
    /// Treats the end value as an offset from the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);
    /// Plays from the given end value to the current one: the value jumps to the given one at
    /// once. With `relative` the given value is an offset from the current one.
    Tween& From(bool relative = false);
    /// Plays from `start` to the end value; the value jumps to `start` at once. A start of a
    /// type the tween cannot take is refused with a warning (float and int convert).
    Tween& From(float start);
    /// From an int start (see From(float)).
    Tween& From(int start);
    /// From a Vec2 start (see From(float)).
    Tween& From(const Vec2& start);
    /// From a Vec3 start (see From(float)).
    Tween& From(const Vec3& start);
    /// From a colour start (see From(float)).
    Tween& From(const Color& start);

    /// Runs once when the tween starts (after its delay).
    Tween& OnStart(std::function<void()> fn);
    /// Runs after every step that set the value.
    Tween& OnUpdate(std::function<void()> fn);
    /// Runs when the tween completes, after the end value is set.
    Tween& OnComplete(std::function<void()> fn);
    /// Runs when the tween is killed (not when it dies with its target).
    Tween& OnKill(std::function<void()> fn);

    // --- control ---
    /// Kills the tween; with `complete` it first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);
    /// Jumps to the end (of the current loop for endless loops) and completes.
    void Complete();
    /// Stops the tween where it is.
    void Pause();
    /// Resumes a paused tween (a completed one stays complete; use Restart).
    void Play();
    /// Goes back to the start values and plays again; with `includeDelay` the delay is waited again.
    void Restart(bool includeDelay = true);
    /// Goes back to the start values and pauses.
    void Rewind(bool includeDelay = true);

    // --- state ---
    /// True until the tween is killed (completing with auto-kill kills it).
    bool IsActive() const noexcept;
    /// True while active, not paused and not complete.
    bool IsPlaying() const noexcept;
    /// True once the tween completed (and until it is restarted or rewound).
    bool IsComplete() const noexcept;
    /// Seconds played since the start (after the delay), over all loops or within the current one.
    float Elapsed(bool includeLoops = true) const noexcept;
    /// Duration of one loop, or of all loops (-1 for endless loops).
    float Duration(bool includeLoops = true) const noexcept;
    /// Loops finished so far.
    int CompletedLoops() const noexcept;
    /// True when both handles control the same tween (or both none).
    friend bool operator==(const Tween& a, const Tween& b) noexcept { return a.core_ == b.core_; }

    /// The control object (for the tween library's own use).
    const std::shared_ptr<detail::TweenCore>& Core() const noexcept { return core_; }
    /// Wraps a control object (for the tween library's own use).
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace eng
