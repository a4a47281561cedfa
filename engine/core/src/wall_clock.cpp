// Wall clock with an injectable tick source and zone offset, readable from any thread.

#include "engine/core/wall_clock.hpp"

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>

namespace eng {

namespace {

using Source = std::function<int64_t()>;

std::mutex& SourceMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const Source>& SourceSlot() {
    static std::shared_ptr<const Source> slot;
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
    std::shared_ptr<const Source> source;
    {
        std::lock_guard lock(SourceMutex());
        source = SourceSlot();
    }
    return source ? (*source)() : SystemUtcTicks();
}

DateTime WallClock::UtcNow() { return DateTime(UtcTicks(), DateTimeKind::Utc); }

DateTime WallClock::LocalNow() {
    const int64_t utc = UtcTicks();
    return DateTime(utc, DateTimeKind::Utc).AddTicks(ZoneOffsetAt(utc).ticks).WithKind(DateTimeKind::Local);
}

DateTime WallClock::UtcToday() { return UtcNow().Date(); }

void WallClock::SetSource(std::function<int64_t()> utcTicks) {
    auto next = utcTicks ? std::make_shared<const Source>(std::move(utcTicks)) : nullptr;
    std::lock_guard lock(SourceMutex());
    SourceSlot() = std::move(next);
}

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
    if (localtime_r(&seconds, &local) == nullptr) return TimeSpan::Zero();
    return TimeSpan::FromTicks(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

}  // namespace eng
