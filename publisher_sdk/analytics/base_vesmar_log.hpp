#pragma once
// The context every typed analytics record carries: 19 fields captured when the record is
// built (Capture), and the device, player and attribution keys its key map adds without ever
// replacing a key of the record's own.
//
// The parameterless constructor captures nothing: that is the read-back of a stored record. The
// constructors of the typed records run Capture first; it numbers the record in the data pool
// (apiId: 0, 1, 2, ... per event name, an atomic compute on Event() + "app_id").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "publisher_sdk/analytics/plain_log.hpp"

namespace Vesmar::VesmarAnalytics {

class BaseVesmarLog : public PlainLog {
public:
    std::string appVersion;
    std::optional<std::string> abTestingValue;
    std::optional<std::string> abTestingVariable;
    int32_t retentionDay = 0;
    int32_t level = 0;
    int32_t sessionId = 0;
    std::string sessionUid;
    int32_t inAppCount = 0;
    int32_t adCount = 0;
    int32_t interAdCount = 0;
    int32_t rewardAdCount = 0;
    std::string uuid;
    double inAppLtv = 0;
    double maxInApp = 0;
    std::string ltvIsoCurrencyCode;
    std::optional<double> adLtv;
    int64_t sessionsSum = 0;
    int32_t activeDays = 0;
    int32_t apiId = 0;

    /// The field keys, then the context keys (see the header).
    KeyMap ToDictionary() const override;

    /// A negative value becomes 0 (the name is not used).
    static int32_t CheckNumberNonNegative(int32_t value, std::string_view /*name*/ = {}) { return value < 0 ? 0 : value; }
    static int64_t CheckNumberNonNegative(int64_t value, std::string_view /*name*/ = {}) { return value < 0 ? 0 : value; }
    static double CheckNumberNonNegative(double value, std::string_view /*name*/ = {}) { return value < 0 ? 0 : value; }

    /// "installDay$": the first-login date converted to UTC as "yyyy-MM-dd". Note for the
    /// product owner: the first-login date is local midnight, so east of UTC this is the day
    /// before the local first-login date, unlike "funnelDay$" and "localDate".
    static std::string InstallDay();

    ZG_VLOG_FIELDS(BaseVesmarLog, PlainLog,
                   VKey("appVersion", &BaseVesmarLog::appVersion, {"appVersion$"}),
                   VKey("abTestingValue", &BaseVesmarLog::abTestingValue, {"abTestingValue$", false, true}),
                   VKey("abTestingVariable", &BaseVesmarLog::abTestingVariable,
                        {"abTestingVariable$", false, true}),
                   VKey("retentionDay", &BaseVesmarLog::retentionDay, {"retentionDay$"}),
                   VKey("level", &BaseVesmarLog::level, {"level$"}),
                   VKey("sessionId", &BaseVesmarLog::sessionId), VKey("sessionUid", &BaseVesmarLog::sessionUid),
                   VKey("inAppCount", &BaseVesmarLog::inAppCount), VKey("adCount", &BaseVesmarLog::adCount),
                   VKey("interAdCount", &BaseVesmarLog::interAdCount),
                   VKey("rewardAdCount", &BaseVesmarLog::rewardAdCount), VKey("uuid", &BaseVesmarLog::uuid),
                   VKey("inAppLtv", &BaseVesmarLog::inAppLtv), VKey("maxInApp", &BaseVesmarLog::maxInApp),
                   VKey("ltvIsoCurrencyCode", &BaseVesmarLog::ltvIsoCurrencyCode),
                   VKey("adLtv", &BaseVesmarLog::adLtv, kRemoveIfNull),
                   VKey("sessionsSum", &BaseVesmarLog::sessionsSum), VKey("activeDays", &BaseVesmarLog::activeDays),
                   VKey("apiId", &BaseVesmarLog::apiId))

protected:
    /// A blank record.
    BaseVesmarLog() = default;
    /// Takes the context and numbers the record (run first by every capturing constructor).
    void Capture();
};

}  // namespace Vesmar::VesmarAnalytics
