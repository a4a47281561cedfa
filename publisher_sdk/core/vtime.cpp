/*
 * Reads the engine's wall clock afresh on each call, so two successive calls may fall on either
 * side of midnight.
 */
#include "publisher_sdk/core/vtime.hpp"

#include "engine/core/wall_clock.hpp"

namespace Vesmar::VesmarCore {

int64_t VTime::CurrentTimeMillis() { return eng::WallClock::UtcNow().ToUnixMilliseconds(); }

int64_t VTime::CurrentTimeSec() { return eng::WallClock::UtcNow().ToUnixSeconds(); }

std::string VTime::DateToString(const eng::DateTime& time) { return time.Format("yyyy-MM-dd"); }

}  // namespace Vesmar::VesmarCore
