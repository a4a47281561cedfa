#pragma once
/// Sequences: tweens, pauses and callbacks laid out on one timeline that plays as one tween.
///
///     auto s = Tweens::NewSequence();
///     s.Append(Tweens::Scale(node, 1.2f, 0.15f)).Append(Tweens::Scale(node, 1.0f, 0.15f))
///      .AppendInterval(0.1f).AppendCallback(done);
///
/// `Append` places an item at the current end, `Join` at the start of the item added last,
/// `Insert` at a given time. A nested tween's delay counts as part of its span, and so do
/// its loops (an endless nested tween plays once). A nested tween belongs to the sequence:
/// it is stepped by the sequence's clock and no longer on its own, so its own SetUpdate,
/// SetTimeScale and SetAutoKill do not matter; its ease and callbacks do. Nested tweens
/// read their start values when the sequence reaches them, so appended moves chain.
/// Only tweens that have not started yet and belong to no other sequence can be added, and
/// only before the sequence starts; anything else is refused with a warning.
///
/// A sequence is a Tween: delay, loops (Restart or Yoyo; Incremental plays as Restart),
/// real or scaled time, callbacks, pause, restart and kill all work on it. Its default ease
/// is Linear, applied to the whole timeline. Callbacks on the timeline run when playback
/// passes them going forward. A nested tween whose target is destroyed is skipped from then
/// on; the rest of the sequence goes on. `Tweens::Kill(target)` reaches a sequence through
/// the sequence's own target only.

#include <functional>

#include "engine/tween/tween.hpp"

namespace eng {

class Sequence : public Tween {
public:
    /// A handle to no sequence.
    Sequence() = default;
    /// Wraps a control object (for the tween library's own use).
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    /// Adds `tween` at the end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Adds `tween` at the start time of the item added last (0 when there is none).
    Sequence& Join(const Tween& tween);
    /// Adds `tween` at `atTime` seconds from the sequence's start.
    Sequence& Insert(float atTime, const Tween& tween);
    /// Adds `seconds` of nothing at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds a call at the end.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Adds a call at `atTime` seconds from the sequence's start.
    Sequence& InsertCallback(float atTime, std::function<void()> fn);
};

}  // namespace eng
