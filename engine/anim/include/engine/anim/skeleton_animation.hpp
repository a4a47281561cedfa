#pragma once
/// A stand-in for a 2D skeletal animation: named clips played on numbered tracks.
///
/// The skeleton's clips and their durations are declared with `AddAnimationData`.
/// `SetAnimation` replaces what a track plays (and drops its queue); `AddAnimation` queues a
/// clip after the last one of the track. A queued clip's delay counts from the start of the clip
/// before it: with a delay above 0 it starts that many seconds after the previous clip started;
/// with a delay of 0 or less it starts when the previous clip ends (for a looping one: at its
/// next loop end) plus the delay. Queued on an empty track, the clip waits `delay` seconds and
/// starts. Tracks advance in the per-frame step by the frame's scaled time (real time when
/// `useUnscaledTime`). `onComplete` is raised each time a clip reaches the end of its duration
/// (every loop for a looping clip); a clip that does not loop then holds its last frame.
/// Everything is logged.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/animation_log.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace eng {

struct TrackEntry {
    uint64_t id = 0;  ///< unique per set or queued clip
    int track = 0;
    std::string animation;
    bool loop = false;
    float delay = 0;      ///< seconds after the previous clip's start (or, first on a track, before starting)
    float duration = 0;   ///< the clip's duration
    float trackTime = 0;  ///< seconds played
    bool started = false;

    /// The position within the clip (wrapped when looping, held at the end otherwise).
    float AnimationTime() const;
    /// True once a clip that does not loop reached its end, or a looping one finished a loop.
    bool IsComplete() const { return duration <= 0 ? started : trackTime >= duration; }
};

class SkeletonAnimation : public Component {
public:
    bool useUnscaledTime = false;
    /// Raised with the entry each time a clip reaches the end of its duration.
    Event<const TrackEntry&> onComplete;

    /// Declares the skeleton's clip `name` lasting `duration` seconds.
    void AddAnimationData(std::string name, float duration);
    /// True when the skeleton has clip `name`.
    bool HasAnimation(std::string_view name) const;

    /// Plays `name` on `track` now, dropping the track's queue; null (logged) for an unknown clip.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    /// Queues `name` on `track` (see the header comment); null (logged) for an unknown clip.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    /// What `track` plays (or waits to start), or null. Valid until the track changes.
    TrackEntry* GetCurrent(int track);
    /// Number of clips queued on `track` after the current one.
    int QueuedCount(int track) const;
    /// Empties `track`.
    void ClearTrack(int track);
    /// Empties every track.
    void ClearTracks();

    /// The tint colour (default white).
    const Color& Tint() const noexcept { return tint_; }
    /// Sets the tint colour.
    void SetTint(const Color& color);

    /// The log of this skeleton.
    AnimationLog& Record() noexcept { return log_; }
    /// The log, read-only.
    const AnimationLog& Record() const noexcept { return log_; }

protected:
    void Update() override;

private:
    struct Track {
        std::optional<TrackEntry> current;
        float waitLeft = 0;  // the current entry starts when this reaches 0
        std::deque<TrackEntry> queue;
    };
    Track* TrackAt(int track, bool create);
    std::optional<TrackEntry> NewEntry(int track, std::string_view name, bool loop);
    void Advance(Track& t, float dt);
    void Begin(TrackEntry& e);
    void End(const TrackEntry& e);

    std::map<std::string, float, std::less<>> clips_;
    std::map<int, Track> tracks_;
    Color tint_ = Color::White();
    uint64_t nextId_ = 0;
    AnimationLog log_;
};

}  // namespace eng
