// Wall clock with an injectable tick source and zone offset, readable from any thread.

#include "engine/core/wall_clock.hpp"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

#include "function_slot.hpp"

namespace eng {

namespace {

detail::FunctionSlot<int64_t>& Source() {
    static detail::FunctionSlot<int64_t> slot;
    return slot;
}
std::atomic<bool> gFixedOffset{false};
std::atomic<int64_t> gOffsetTicks{0};

int64_t SystemUtcTicks() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

}  // namespace

int64_t WallClock::UtcTicks() {
    if (const auto ticks = Source().Call()) return *ticks;
    return SystemUtcTicks();
}

DateTime WallClock::UtcNow() { return DateTime(UtcTicks(), DateTimeKind::Utc); }

DateTime WallClock::LocalNow() {
    const int64_t utc = UtcTicks();
    return DateTime(utc, DateTimeKind::Utc).AddTicks(ZoneOffsetAt(utc).ticks).WithKind(DateTimeKind::Local);
}

DateTime WallClock::UtcToday() { return UtcNow().Date(); }

void WallClock::SetSource(std::function<int64_t()> utcTicks) { Source().Set(std::move(utcTicks)); }

void WallClock::ResetSource() { SetSource(nullptr); }

TimeSpan WallClock::ZoneOffset() { return ZoneOffsetAt(UtcTicks()); }

void WallClock::SetZoneOffset(TimeSpan offset) {
    gOffsetTicks.store(offset.ticks);
    gFixedOffset.store(true);
}

void WallClock::ResetZoneOffset() { gFixedOffset.store(false); }

TimeSpan WallClock::ZoneOffsetAt(int64_t utcTicks) {
    if (gFixedOffset.load()) return TimeSpan(gOffsetTicks.load());
    const auto seconds = static_cast<std::time_t>(DateTime(utcTicks).ToUnixSeconds());
    std::tm local{};
    {
        // The C library guards its zone state with a lock of its own that race detectors do not
        // see; one lock here makes the calls visibly ordered across threads.
        static std::mutex zoneMutex;
        std::lock_guard lock(zoneMutex);
        ::tzset();  // follow changes of TZ (localtime_r alone may keep the zone it saw first)
        if (localtime_r(&seconds, &local) == nullptr) return TimeSpan::Zero();
    }
    return TimeSpan::FromTicks(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

}  // namespace eng
