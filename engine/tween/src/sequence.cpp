/*
 * Plays nested tweens and callbacks on one timeline by acting as the driver of an ordinary tween
 * core. The building calls add items and stretch the core's duration, and must come before the
 * sequence starts. Once it plays, the core hands Apply an eased progress, which becomes a time in
 * seconds and is passed to the items, forward or backward. Inserted tweens leave the world's
 * stepping list, so their clocks move through Goto from here.
 */
#include "engine/tween/sequence.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "tween_core.hpp"

namespace eng {
namespace detail {
namespace {

// The timeline of a sequence: nested tweens and calls at their times.
class SequenceDriver final : public TweenDriver {
public:
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> call;
        bool fired = false;
    };

    std::vector<Item> items;
    double end = 0;          // the timeline's length
    double lastAddedAt = 0;  // where Join puts the next item

    bool Startup(TweenCore&) override { return true; }

    void Apply(TweenCore& core, float eased, int loop) override {
        const double t = static_cast<double>(eased) * core.duration;
        if (loop != lastLoop_) {
            // A new lap of a restarting sequence begins from the start values; a yoyo lap just turns round.
            if (core.loopType != LoopType::Yoyo) Rewind();
            lastLoop_ = loop;
        }
        // Equal times count as forward, so a call at 0 runs on a first step that lands on 0.
        const bool forward = t >= lastT_;
        lastT_ = t;
        if (forward) {
            for (size_t i = 0; i < items.size() && !core.killed; ++i) Visit(items[i], t, true);
        } else {
            // Last item first, so where several tweens share a value the earliest one writes last.
            for (size_t i = items.size(); i-- > 0 && !core.killed;) Visit(items[i], t, false);
        }
    }

    void ResetProgress(TweenCore&) override {
        // Running time back to 0 leaves a call at 0 marked as fired, because Visit's test 0 < 0 is
        // false; this clears it.
        Rewind();
        lastLoop_ = 0;
    }

    void Killed(bool callbacks) override {
        for (auto& item : items)
            if (item.tween) item.tween->KillInternal(callbacks);
    }

    void Release() override {
        for (auto& item : items)
            if (item.tween) item.tween->Release();
        items.clear();
    }

private:
    void Visit(Item& item, double t, bool forward) {
        if (!item.tween) {
            if (forward && !item.fired && t >= item.at) {
                // Set before the call: a callback that restarts the sequence clears the flag in
                // Rewind, and setting it afterwards would undo that.
                item.fired = true;
                TweenCore::Fire(item.call, "sequence");
            } else if (!forward && t < item.at) {
                item.fired = false;  // passed again going forward, it runs again
            }
            return;
        }
        TweenCore& c = *item.tween;
        if (c.killed) return;
        if (!c.TargetAlive()) {
            c.KillInternal(false);
            return;
        }
        // The child's time after its own delay, which Goto does not count: at 2 with delay 0.5, t
        // = 3 gives 0.5.
        const double local = t - item.at - c.delay;
        if (local < 0) {
            if (c.started && (c.position > 0 || c.complete)) c.Goto(0, false);  // back before its start
            return;
        }
        // A finished child is not applied again, or it would overwrite a later item that drives
        // the same value.
        if (forward && c.complete) return;
        c.Goto(local, false);
    }

    // Puts every nested tween back to its start, last first, so values shared by several end
    // where the first one began.
    void Rewind() {
        for (size_t i = items.size(); i-- > 0;) {
            Item& item = items[i];
            item.fired = false;
            if (item.tween && !item.tween->killed) item.tween->Restart(true, true);
        }
        // Makes the next step count as forward; with 4 left over from the old lap, a new lap at
        // 0.2 would run backward and fire no calls.
        lastT_ = 0;
    }

    double lastT_ = 0;
    int lastLoop_ = 0;
};

SequenceDriver* Timeline(const std::shared_ptr<TweenCore>& core, const char* what) {
    if (!core || core->killed) return nullptr;
    if (core->started) {
        Log::Warning(std::string("Sequence::") + what + " after the sequence started is ignored");
        return nullptr;
    }
    return dynamic_cast<SequenceDriver*>(core->driver.get());
}

// The max keeps an early insert from shortening the line: with end 3, a span of 1 at 1 leaves the
// end at 3, and the next Join goes to 1.
void Grow(TweenCore& seq, SequenceDriver& line, double at, double span) {
    line.lastAddedAt = at;
    line.end = std::max(line.end, at + span);
    seq.duration = line.end;
}

}  // namespace
}  // namespace detail

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    detail::SequenceDriver* line = detail::Timeline(core_, "Insert");
    if (!line) return *this;
    const auto& child = tween.Core();
    const char* refusal = nullptr;
    if (!child || child->killed) refusal = "a tween that is not alive";
    else if (child == core_) refusal = "the sequence itself";
    else if (child->nested) refusal = "a tween that already belongs to a sequence";
    else if (child->started) refusal = "a tween that has started";
    else if (child->world != core_->world) refusal = "a tween of another engine";
    if (refusal) {
        Log::Warning(std::string("Sequence: refused to add ") + refusal);
        return *this;
    }
    if (child->loops < 0) {
        Log::Warning("Sequence: an endless tween inside a sequence plays once");
        child->loops = 1;
    }
    // Flag first: during a world step Remove does nothing, and the flag is what makes the step
    // skip the child.
    child->nested = true;
    child->world->Remove(child.get());
    const double at = atTime > 0 ? atTime : 0;
    line->items.push_back({at, child, nullptr, false});
    // The span is read here once, so set the child's delay and loops before inserting it.
    detail::Grow(*core_, *line, at, child->Span());
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (detail::SequenceDriver* line = detail::Timeline(core_, "Append"))
        return Insert(static_cast<float>(line->end), tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (detail::SequenceDriver* line = detail::Timeline(core_, "Join"))
        return Insert(static_cast<float>(line->lastAddedAt), tween);
    return *this;
}

// Adds no item; the next Join starts with the interval, not after it.
Sequence& Sequence::AppendInterval(float seconds) {
    if (detail::SequenceDriver* line = detail::Timeline(core_, "AppendInterval"))
        detail::Grow(*core_, *line, line->end, seconds > 0 ? seconds : 0);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (detail::SequenceDriver* line = detail::Timeline(core_, "AppendCallback"))
        return InsertCallback(static_cast<float>(line->end), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    detail::SequenceDriver* line = detail::Timeline(core_, "InsertCallback");
    if (!line || !fn) return *this;
    const double at = atTime > 0 ? atTime : 0;
    line->items.push_back({at, nullptr, std::move(fn), false});
    // No span, yet a time past the end stretches the line so that playback reaches the call.
    detail::Grow(*core_, *line, at, 0);
    return *this;
}

Sequence Tweens::NewSequence() {
    Tween t = detail::MakeTween(std::make_unique<detail::SequenceDriver>(), 0, Ease::Linear);
    return Sequence(t.Core());
}

}  // namespace eng
