#pragma once
/// A clip player: named clips with a length, each with a play state (speed, time, wrap mode).
///
/// `Play(name)` stops every other clip (rewinding it) and plays `name` from its current time,
/// which is 0 unless a caller set it (set the time and speed first to play from the end
/// backwards). Playing clips advance in the component's per-frame step by the frame's scaled
/// time (real time when `useUnscaledTime`), times their speed, while the component is active and
/// enabled. At the end: Once stops and rewinds the clip, Loop wraps, PingPong goes back and
/// forth, ClampForever holds the last frame and keeps playing. Everything is logged.

#include <deque>
#include <string>
#include <string_view>

#include "engine/anim/animation_log.hpp"
#include "engine/scene/component.hpp"

namespace eng {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct AnimationState {
    std::string name;
    float length = 0;  ///< seconds
    float speed = 1;   ///< negative plays backwards
    float time = 0;    ///< seconds into the clip
    WrapMode wrapMode = WrapMode::Once;
    bool enabled = false;  ///< playing

    /// time / length (0 for a clip of length 0); for PingPong the position within one pass.
    float NormalizedTime() const;
};

class LegacyAnimation : public Component {
public:
    bool useUnscaledTime = false;

    /// Adds (or replaces) the clip `name`; the first clip added is the default clip.
    void AddClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once);
    /// The state of clip `name`, or null. Valid until the component goes away.
    AnimationState* GetState(std::string_view name);
    /// Number of clips.
    int ClipCount() const noexcept { return static_cast<int>(states_.size()); }
    /// Makes `name` the clip `Play()` plays.
    void SetDefaultClip(std::string name) { default_ = std::move(name); }
    /// The default clip's name.
    const std::string& DefaultClip() const noexcept { return default_; }

    /// Plays the default clip; false (with a warning) when there is none.
    bool Play();
    /// Plays clip `name`; false (with a warning) when there is no such clip.
    bool Play(std::string_view name);
    /// Stops every clip and rewinds it.
    void Stop();
    /// Stops clip `name` and rewinds it.
    void Stop(std::string_view name);
    /// True while any clip plays.
    bool IsPlaying() const;
    /// True while clip `name` plays.
    bool IsPlaying(std::string_view name) const;
    /// Applies the current pose now (logged with the playing clip's name).
    void Sample();

    /// The log of this player.
    AnimationLog& Record() noexcept { return log_; }
    /// The log, read-only.
    const AnimationLog& Record() const noexcept { return log_; }

protected:
    void Update() override;

private:
    void StopState(AnimationState& s, bool log);

    std::deque<AnimationState> states_;  // a deque keeps GetState pointers valid
    std::string default_;
    AnimationLog log_;
};

}  // namespace eng
