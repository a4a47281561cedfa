#pragma once
// Return visits: the days since the first login, the active-day count (raised at most once per
// local calendar day, at a process start) and the retention record of each new day, sent once
// the SDK's start-up has succeeded.

#include <cstdint>

#include "engine/core/datetime.hpp"

namespace Vesmar::VesmarAnalytics {

class RetentionCheckService {
public:
    /// The data-pool key of the last start's local date-time.
    static constexpr const char* kLatestDate = "LATEST_DATE";

    /// Start-up hook after the first scene loads (once per process).
    static void Init();
    /// Whole local days from the first-login date to today (0 on the first day).
    static int32_t Retention();
    /// True when today's local date is later than that of the stored "LATEST_DATE" (the
    /// first-login date when none is stored).
    static bool RetentionChanged();
    /// The active-day count.
    static int32_t ActiveDays();
    /// Sets the active-day count.
    static void SetActiveDays(int32_t days);
    /// The local date of the first login.
    static eng::DateTime FirstLoginDate();
};

}  // namespace Vesmar::VesmarAnalytics
