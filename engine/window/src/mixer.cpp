/*
 * Keeps the playing voices in one list and sums them into the output buffer, moving each through
 * its clip by a fractional frame position. The sample at the whole part of that position is used
 * as it is, without interpolation. An ended voice keeps its slot until `Mix` or `Stop` removes it
 * or a new voice takes it.
 */
#include "engine/window/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void Mixer::Play(const Voice& voice) {
    if (!voice.oneShot) Stop(voice.source);  // a source plays one clip: also a missing one silences it
    if (!voice.clip || voice.clip->Frames() == 0) return;
    Voice v = voice;
    v.serial = ++serial_;
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        // The largest priority number counts as the maximum and, among equals, the lowest serial:
        // of 128 (serial 3), 128 (serial 5) and 0, serial 3 gives way.
        auto worst = std::max_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.serial > b.serial;
        });
        if (worst->priority < v.priority) return;
        *worst = std::move(v);
        return;
    }
    voices_.push_back(std::move(v));
}

void Mixer::Stop(uint64_t source) {
    std::erase_if(voices_, [source](const Voice& v) { return v.source == source && !v.oneShot; });
}

void Mixer::SetPaused(uint64_t source, bool paused) {
    for (Voice& v : voices_)
        if (v.source == source && !v.oneShot) v.paused = paused;
}

void Mixer::SetGain(uint64_t source, float gain) {
    for (Voice& v : voices_)
        if (v.source == source && !v.oneShot) v.gain = gain;
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const auto& s = v.clip->samples;
        const double length = static_cast<double>(v.clip->Frames());
        const double step = std::fabs(v.pitch);
        const float gain = v.gain * listener_;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop || step == 0) break;
                // Keeping the overshoot holds the loop in time: position 100.5 in a 100-frame clip
                // goes on at 0.5.
                v.position = std::fmod(v.position, length);
            }
            const size_t i = static_cast<size_t>(v.position) * 2;
            out[2 * f] += s[i] * gain;
            out[2 * f + 1] += s[i + 1] * gain;
            v.position += step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->Frames()); });
    // Clamped only after all voices are summed, so loud and opposite samples can still cancel out.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace eng
