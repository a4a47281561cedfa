#include "publisher_sdk/analytics/retention_check_service.hpp"

#include <memory>

#include "engine/core/wall_clock.hpp"
#include "publisher_sdk/analytics/records.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vplayer_info_repo.hpp"
#include "publisher_sdk/core/wait_init.hpp"

namespace Vesmar::VesmarAnalytics {

namespace {

using VesmarCore::VDataPool;
using VesmarCore::VPlayerInfoRepo;

eng::DateTime Today() { return eng::WallClock::LocalNow().Date(); }

// The local date of a stored "LATEST_DATE" (kept as a local date-time).
eng::DateTime LocalDate(const eng::DateTime& stored) {
    return (stored.Kind() == eng::DateTimeKind::Utc ? stored.ToLocalTime() : stored).Date();
}

// One more active day and, once the start-up has succeeded, a retention record.
void CountNewDay() {
    RetentionCheckService::SetActiveDays(RetentionCheckService::ActiveDays() + 1);
    std::make_shared<VesmarCore::WaitInit>([] {
        std::make_shared<VRetentionLog>(RetentionCheckService::FirstLoginDate())->Send();
    })->Schedule();
}

}  // namespace

int32_t RetentionCheckService::Retention() {
    const eng::DateTime first = FirstLoginDate();
    const eng::DateTime today = Today();
    return today > first ? (today - first).Days() : 0;
}

bool RetentionCheckService::RetentionChanged() {
    const auto stored = VDataPool::Instance().GetOrDefault<std::optional<eng::DateTime>>(kLatestDate, std::nullopt);
    return Today() > (stored ? LocalDate(*stored) : FirstLoginDate());
}

int32_t RetentionCheckService::ActiveDays() { return VPlayerInfoRepo::ActiveDays(); }

void RetentionCheckService::SetActiveDays(int32_t days) { VPlayerInfoRepo::SetActiveDays(days); }

eng::DateTime RetentionCheckService::FirstLoginDate() { return VPlayerInfoRepo::FirstLoginDate(); }

void RetentionCheckService::Init() {
    auto& pool = VDataPool::Instance();
    // One step: the day is counted and today stored under the same lock.
    pool.Compute<eng::DateTime>(kLatestDate, [](bool present, eng::DateTime stored) {
        if (!present || Today() > LocalDate(stored)) CountNewDay();
        return eng::WallClock::LocalNow();
    });
}

}  // namespace Vesmar::VesmarAnalytics
