/*
 * Advances named clips by frame time and lets the wrap mode decide what happens at the end. Play
 * enables one clip and stops the others that are running, Update moves the enabled clips, and
 * StopState is the one place that disables and rewinds. Callers can change speed, time and wrap
 * mode through GetState at any moment, and the next Update uses the new values.
 */
#include "engine/anim/legacy_animation.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/mathf.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/time.hpp"

namespace eng {

float AnimationState::NormalizedTime() const {
    if (length <= 0) return 0;
    // A ping-pong time keeps growing, so it is folded here: length 2 and time 3 give position 1,
    // hence 0.5.
    if (wrapMode == WrapMode::PingPong) return Mathf::PingPong(time, length) / length;
    return time / length;
}

void LegacyAnimation::AddClip(std::string name, float length, WrapMode wrapMode) {
    if (default_.empty()) default_ = name;
    AnimationState s;
    s.name = std::move(name);
    s.length = Mathf::Max(length, 0.0f);
    s.wrapMode = wrapMode;
    // Replacing assigns in place, so pointers from GetState still point at the clip, but its
    // speed, time and play state go back to the defaults.
    if (AnimationState* existing = GetState(s.name))
        *existing = std::move(s);
    else
        states_.push_back(std::move(s));
}

AnimationState* LegacyAnimation::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool LegacyAnimation::Play() {
    if (default_.empty()) {
        Log::Warning("LegacyAnimation::Play on '" + GetNode()->Name() + "': no default clip");
        return false;
    }
    return Play(default_);
}

bool LegacyAnimation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Warning("LegacyAnimation::Play on '" + GetNode()->Name() + "': no clip named '" + std::string(name) + "'");
        return false;
    }
    for (auto& s : states_)
        if (&s != target && s.enabled) StopState(s, true);
    // The target's time is left alone, so playing a clip that already runs continues it and logs
    // another Play.
    target->enabled = true;
    log_.Add(AnimRecord{AnimEventKind::Play, target->name});
    return true;
}

void LegacyAnimation::StopState(AnimationState& s, bool log) {
    const bool was = s.enabled;
    s.enabled = false;
    s.time = 0;
    if (was && log) log_.Add(AnimRecord{AnimEventKind::Stop, s.name});
}

void LegacyAnimation::Stop() {
    for (auto& s : states_) StopState(s, true);
}

void LegacyAnimation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s, true);
}

bool LegacyAnimation::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [name](const AnimationState& s) { return s.enabled && s.name == name; });
}

void LegacyAnimation::Sample() {
    std::string playing;
    // Callers can enable several clips through GetState; the last one in the deque then names the
    // record.
    for (const auto& s : states_)
        if (s.enabled) playing = s.name;
    log_.Add(AnimRecord{AnimEventKind::Sample, playing});
}

void LegacyAnimation::Update() {
    const float dt = static_cast<float>(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    for (auto& s : states_) {
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        switch (s.wrapMode) {
            case WrapMode::Once:
                // The end depends on direction: a clip with speed -1 must be given a time above 0
                // first, or its first update ends it.
                if ((s.speed >= 0 && s.time >= s.length) || (s.speed < 0 && s.time <= 0)) {
                    // Passing false keeps Stop out of the log, so a clip that runs out leaves only
                    // Ended.
                    StopState(s, false);
                    log_.Add(AnimRecord{AnimEventKind::Ended, s.name});
                }
                break;
            case WrapMode::Loop:
                s.time = s.length > 0 ? Mathf::Repeat(s.time, s.length) : 0;
                break;
            case WrapMode::ClampForever:
                s.time = Mathf::Clamp(s.time, 0.0f, s.length);
                break;
            case WrapMode::PingPong:
                break;
        }
    }
}

}  // namespace eng
