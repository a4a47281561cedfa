/*
 * Stamps a record with the frame count, scaled time and real time as it enters the log,
 * overwriting whatever the caller put in those three fields.
 */
#include "engine/anim/animation_log.hpp"

#include "engine/scene/time.hpp"

namespace eng {

void AnimationLog::Add(AnimRecord record) {
    record.frame = Time::FrameCount();
    record.time = Time::TimeSinceStart();
    record.realTime = Time::RealtimeSinceStartup();
    records_.push_back(std::move(record));
}

std::vector<std::string> AnimationLog::Names(AnimEventKind kind) const {
    std::vector<std::string> out;
    for (const auto& r : records_)
        if (r.kind == kind) out.push_back(r.name);
    return out;
}

}  // namespace eng
