#pragma once
/// The wall clock: current UTC and local date-times, injectable for tests.
///
/// By default UTC comes from the system clock and the zone offset is the system's local offset
/// at the current instant. Tests (and an engine on the manual frame clock) install a tick source
/// and/or a fixed zone offset; both belong to the current service world, so a fresh engine
/// starts on the system clock again. Every function is safe to call from any thread. Once `SetSource` or
/// `ResetSource` returns, the previous source is no longer running and is never called again, so
/// a source capturing an object may be reset in that object's destructor. A source must not
/// call `SetSource` or `ResetSource` itself.

#include <cstdint>
#include <functional>

#include "engine/core/datetime.hpp"

namespace eng {

class WallClock {
public:
    /// Current UTC date-time (kind Utc).
    static DateTime UtcNow();
    /// Current local date-time: UTC plus the zone offset (kind Local).
    static DateTime LocalNow();
    /// Midnight of the current UTC day (kind Utc).
    static DateTime UtcToday();
    /// Current UTC ticks straight from the source.
    static int64_t UtcTicks();

    /// Replaces the system clock with `utcTicks` (ticks since 0001-01-01 UTC); empty restores it.
    static void SetSource(std::function<int64_t()> utcTicks);
    /// Back to the system clock.
    static void ResetSource();

    /// Local time minus UTC at the current instant.
    static TimeSpan ZoneOffset();
    /// Fixes the zone offset (tests).
    static void SetZoneOffset(TimeSpan offset);
    /// Back to the system's own offset.
    static void ResetZoneOffset();
    /// Local time minus UTC at the given UTC instant: the fixed offset when one is set,
    /// otherwise the system's offset then (daylight saving time included).
    static TimeSpan ZoneOffsetAt(int64_t utcTicks);
};

}  // namespace eng
