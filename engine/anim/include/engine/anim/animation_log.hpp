#pragma once
/// What the animation components were asked to do and what they did, kept for tests.
///
/// Every animator trigger, clip play, stop and end, and every skeleton clip set, queued,
/// started, completed and ended is appended to the component's log with the frame and the
/// scaled and real time at which it happened.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class AnimEventKind {
    SetTrigger,    ///< Animator: a trigger was set (name, hash)
    ResetTrigger,  ///< Animator: a trigger was cleared
    StateChanged,  ///< Animator: the current state changed (name = the new state)
    Play,          ///< LegacyAnimation: a clip started playing
    Stop,          ///< LegacyAnimation: a playing clip was stopped
    Ended,         ///< LegacyAnimation: a clip played to its end (wrap mode Once)
    Sample,        ///< LegacyAnimation: the pose was sampled (name = the playing clip, or empty)
    SetAnimation,  ///< SkeletonAnimation: a clip was set on a track
    AddAnimation,  ///< SkeletonAnimation: a clip was queued on a track
    Start,         ///< SkeletonAnimation: a clip began playing on its track
    Complete,      ///< SkeletonAnimation: a clip reached the end of its duration (each loop)
    End,           ///< SkeletonAnimation: a clip left its track (replaced or cleared)
    Tint,          ///< SkeletonAnimation: the tint colour changed
};

struct AnimRecord {
    AnimEventKind kind;
    std::string name;  ///< trigger, state or clip name
    int hash = 0;      ///< Animator: the trigger's hash
    int track = 0;     ///< SkeletonAnimation: the track
    bool loop = false;
    float delay = 0;   ///< SkeletonAnimation: the delay a queued clip was given
    uint64_t frame = 0;
    double time = 0;      ///< scaled time since start
    double realTime = 0;  ///< real time since start
};

class AnimationLog {
public:
    /// Appends a record, stamping it with the current frame and times.
    void Add(AnimRecord record);
    /// Every record so far, in order.
    const std::vector<AnimRecord>& All() const noexcept { return records_; }
    /// The names of the records of one kind, in order.
    std::vector<std::string> Names(AnimEventKind kind) const;
    /// Forgets the records.
    void Clear() noexcept { records_.clear(); }

private:
    std::vector<AnimRecord> records_;
};

}  // namespace eng
