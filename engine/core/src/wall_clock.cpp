// Wall clock with an injectable tick source and zone offset, readable from any thread.

#include "engine/core/wall_clock.hpp"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

#include "engine/core/service_world.hpp"
#include "function_slot.hpp"

namespace eng {

namespace {

// One per service world: a fresh engine starts on the system clock and the system's offset.
struct ClockState {
    detail::FunctionSlot<int64_t> source;
    std::atomic<bool> fixedOffset{false};
    std::atomic<int64_t> offsetTicks{0};
};

// Runs `f` on the current world's clock state, the world kept alive for the call.
template <typename F>
auto WithState(F f) {
    const auto world = ServiceWorld::Pin();
    return f(world->Get<ClockState>());
}

int64_t SystemUtcTicks() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

}  // namespace

int64_t WallClock::UtcTicks() {
    const auto ticks = WithState([](ClockState& s) { return s.source.Call(); });
    return ticks ? *ticks : SystemUtcTicks();
}

DateTime WallClock::UtcNow() { return DateTime(UtcTicks(), DateTimeKind::Utc); }

DateTime WallClock::LocalNow() {
    const int64_t utc = UtcTicks();
    return DateTime(utc, DateTimeKind::Utc).AddTicks(ZoneOffsetAt(utc).ticks).WithKind(DateTimeKind::Local);
}

DateTime WallClock::UtcToday() { return UtcNow().Date(); }

void WallClock::SetSource(std::function<int64_t()> utcTicks) {
    WithState([&](ClockState& s) { s.source.Set(std::move(utcTicks)); });
}

void WallClock::ResetSource() { SetSource(nullptr); }

TimeSpan WallClock::ZoneOffset() { return ZoneOffsetAt(UtcTicks()); }

void WallClock::SetZoneOffset(TimeSpan offset) {
    WithState([&](ClockState& s) {
        s.offsetTicks.store(offset.ticks);
        s.fixedOffset.store(true);
    });
}

void WallClock::ResetZoneOffset() {
    WithState([](ClockState& s) { s.fixedOffset.store(false); });
}

TimeSpan WallClock::ZoneOffsetAt(int64_t utcTicks) {
    const auto fixed = WithState([](ClockState& s) {
        return s.fixedOffset.load() ? std::optional<int64_t>(s.offsetTicks.load()) : std::nullopt;
    });
    if (fixed) return TimeSpan(*fixed);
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
