/*
 * Plays clips on numbered tracks, each with one current entry and a queue behind it. SetAnimation
 * and AddAnimation build entries through NewEntry, and Update passes the frame time to Advance,
 * which starts a waiting entry, reports completions and then hands over to the queue. Listeners of
 * onComplete may change tracks in the middle of that, so Advance checks the current entry again
 * after each call, and cleared tracks stay in the map.
 */
#include "engine/anim/skeleton_animation.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/time.hpp"

namespace eng {

float TrackEntry::AnimationTime() const {
    if (duration <= 0) return 0;
    // A looping clip wraps exactly at its duration: at time 2 of a 2 second clip the position is
    // 0, not 2.
    return loop ? std::fmod(trackTime, duration) : std::min(trackTime, duration);
}

void SkeletonAnimation::AddAnimationData(std::string name, float duration) {
    clips_[std::move(name)] = duration > 0 ? duration : 0;
}

bool SkeletonAnimation::HasAnimation(std::string_view name) const { return clips_.find(name) != clips_.end(); }

SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int track, bool create) {
    if (track < 0) {
        Log::Error("SkeletonAnimation: track " + std::to_string(track) + " is below 0");
        return nullptr;
    }
    auto it = tracks_.find(track);
    if (it != tracks_.end()) return &it->second;
    return create ? &tracks_[track] : nullptr;
}

namespace {
AnimRecord Rec(AnimEventKind kind, const TrackEntry& e) {
    AnimRecord r{kind, e.animation};
    r.track = e.track;
    r.loop = e.loop;
    r.delay = e.delay;
    return r;
}
}  // namespace

void SkeletonAnimation::Begin(TrackEntry& e) {
    e.started = true;
    log_.Add(Rec(AnimEventKind::Start, e));
}

void SkeletonAnimation::End(const TrackEntry& e) { log_.Add(Rec(AnimEventKind::End, e)); }

std::optional<TrackEntry> SkeletonAnimation::NewEntry(int track, std::string_view name, bool loop) {
    auto clip = clips_.find(name);
    if (clip == clips_.end()) {
        Log::Error("SkeletonAnimation on '" + GetNode()->Name() + "': no animation named '" + std::string(name) + "'");
        return std::nullopt;
    }
    // Creates the track if needed, which is why the callers can look it up without creating and
    // use the result unchecked. A negative track stops here.
    if (!TrackAt(track, true)) return std::nullopt;
    TrackEntry e;
    e.id = ++nextId_;
    e.track = track;
    e.animation = clip->first;
    e.loop = loop;
    e.duration = clip->second;
    return e;
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    std::optional<TrackEntry> e = NewEntry(track, name, loop);
    if (!e) return nullptr;
    Track* t = TrackAt(track, false);
    t->queue.clear();
    // The old entry's End is logged before the new one's SetAnimation and Start. An entry still
    // waiting to start gets an End too.
    if (t->current) End(*t->current);
    log_.Add(Rec(AnimEventKind::SetAnimation, *e));
    t->current = std::move(e);
    t->waitLeft = 0;
    Begin(*t->current);
    return &*t->current;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    std::optional<TrackEntry> made = NewEntry(track, name, loop);
    if (!made) return nullptr;
    TrackEntry& e = *made;
    Track* t = TrackAt(track, false);
    if (!t->current) {  // an empty track: wait, then start
        e.delay = delay > 0 ? delay : 0;
        log_.Add(Rec(AnimEventKind::AddAnimation, e));
        t->current = e;
        t->waitLeft = e.delay;
        if (t->waitLeft <= 0) Begin(*t->current);
        return &*t->current;
    }
    // Turns a delay of 0 or less into seconds after the previous clip's start, the form Advance
    // compares. For a running 2 second loop at time 5 the next loop end is 6, so a delay of -0.5
    // becomes 5.5. Behind a queued clip, which has not played yet, the plain duration is used.
    if (delay <= 0) {
        const TrackEntry& last = t->queue.empty() ? *t->current : t->queue.back();
        float end = last.duration;
        if (last.loop && last.duration > 0 && t->queue.empty())  // the running loop's next end
            end = last.duration * (std::floor(last.trackTime / last.duration) + 1);
        delay += end;
    }
    // A large negative delay is cut to 0, which makes the clip take over at the track's next
    // advance.
    e.delay = delay > 0 ? delay : 0;
    log_.Add(Rec(AnimEventKind::AddAnimation, e));
    t->queue.push_back(e);
    return &t->queue.back();
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) {
    Track* t = TrackAt(track, false);
    return t && t->current ? &*t->current : nullptr;
}

int SkeletonAnimation::QueuedCount(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0 : static_cast<int>(it->second.queue.size());
}

void SkeletonAnimation::ClearTrack(int track) {
    Track* t = TrackAt(track, false);
    if (!t) return;
    if (t->current) End(*t->current);
    *t = Track{};  // kept in the map: a listener may clear the track being advanced
}

void SkeletonAnimation::ClearTracks() {
    for (auto& [index, t] : tracks_) ClearTrack(index);
}

void SkeletonAnimation::SetTint(const Color& color) {
    if (color == tint_) return;
    tint_ = color;
    log_.Add(AnimRecord{AnimEventKind::Tint, {}});
}

void SkeletonAnimation::Advance(Track& t, float dt) {
    if (!t.current) return;
    if (!t.current->started) {
        t.waitLeft -= dt;
        if (t.waitLeft > 0) return;
        // With 0.1 seconds left to wait and a frame of 0.25, the clip starts 0.15 seconds in.
        dt = -t.waitLeft;  // what is left of the frame plays the clip
        t.waitLeft = 0;
        Begin(*t.current);
    }
    TrackEntry& cur = *t.current;
    const float before = cur.trackTime;
    cur.trackTime += dt;
    // A long frame can finish several loops: going from 0.9 to 2.1 in a 1 second loop counts 2. A
    // clip that does not loop counts only when this step crosses its duration, so holding the last
    // frame raises nothing more.
    int completions = 0;
    if (cur.duration <= 0)
        completions = before == 0 || cur.loop ? 1 : 0;
    else if (cur.loop)
        completions = static_cast<int>(std::floor(cur.trackTime / cur.duration) - std::floor(before / cur.duration));
    else
        completions = before < cur.duration && cur.trackTime >= cur.duration ? 1 : 0;
    for (int i = 0; i < completions; ++i) {
        log_.Add(Rec(AnimEventKind::Complete, cur));
        const TrackEntry copy = cur;  // a listener may change the track
        onComplete.Invoke(copy);
        // The id tells whether the listener replaced or cleared the entry. If so, the remaining
        // completions belong to a clip that is gone, and the new one must not be advanced with
        // this frame's time.
        if (!t.current || t.current->id != copy.id) return;
    }
    // The track time is the total played, not the position in the loop, so delays beyond one loop
    // work. The overshoot carries over: at time 1.2 with a delay of 1 the next clip begins at 0.2,
    // and it may give way to its own successor in the same frame.
    while (t.current && !t.queue.empty() && t.current->trackTime >= t.queue.front().delay) {
        TrackEntry next = t.queue.front();
        t.queue.pop_front();
        next.trackTime = t.current->trackTime - next.delay;
        End(*t.current);
        t.current = next;
        Begin(*t.current);
    }
}

void SkeletonAnimation::Update() {
    const float dt = static_cast<float>(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    // Inserting into a map keeps its iterators valid, so a listener may open a new track during
    // this pass; one with a higher number is still advanced in the same frame.
    for (auto it = tracks_.begin(); it != tracks_.end(); ++it) Advance(it->second, dt);
}

}  // namespace eng
