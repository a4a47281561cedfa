#pragma once
// The typed analytics records, each with its event name and keys. Their parameterless
// constructors make blank records (the read-back of stored ones); the others capture the
// context first and count what their event counts, each counter an atomic data-pool compute.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/core/timespan.hpp"
#include "publisher_sdk/analytics/base_vesmar_log.hpp"
#include "publisher_sdk/analytics/log_enums.hpp"

namespace Vesmar::VesmarAnalytics {

class VAdLog : public BaseVesmarLog {
public:
    AdType type = AdType::Banner;
    std::string adWhere;
    int32_t typeCount = 0;
    std::optional<std::string> adPrecision;
    std::optional<std::string> adCountry;
    std::optional<std::string> adNetwork;
    std::optional<std::string> adMediation;
    std::optional<double> adRev;
    std::optional<int32_t> currentLevel;

    VAdLog() = default;
    /// Counts the ad (typeCount, adCount for an interstitial or rewarded ad) and keeps `adLtv`
    /// as the lifetime ad value when given; a negative revenue becomes 0.
    VAdLog(AdType adType, std::string where, std::optional<std::string> precision, std::optional<std::string> country,
           double revenue, std::optional<std::string> network, std::optional<std::string> mediation,
           std::optional<int32_t> onLevel, std::optional<double> ltv);
    /// The counting alone, without revenue details.
    VAdLog(AdType adType, std::string where, std::optional<int32_t> onLevel, std::optional<double> ltv);
    std::string Event() const override { return "v_sdk_ads_data"; }

    ZG_VLOG_FIELDS(VAdLog, BaseVesmarLog, VKey("type", &VAdLog::type, {"type$"}),
                   VKey("adWhere", &VAdLog::adWhere, {"adWhere$"}), VKey("typeCount", &VAdLog::typeCount),
                   VKey("adPrecision", &VAdLog::adPrecision, kRemoveIfNull),
                   VKey("adCountry", &VAdLog::adCountry, kRemoveIfNull),
                   VKey("adNetwork", &VAdLog::adNetwork, kRemoveIfNull),
                   VKey("adMediation", &VAdLog::adMediation, kRemoveIfNull),
                   VKey("adRev", &VAdLog::adRev, kRemoveIfNull),
                   VKey("currentLevel", &VAdLog::currentLevel, kRemoveIfNull))

private:
    void Count(AdType adType, std::string where, std::optional<int32_t> onLevel, std::optional<double> ltv);
};

class VEventLog : public BaseVesmarLog {
public:
    VEventLog() = default;
    std::string Event() const override { return "v_sdk_event_data"; }
    ZG_VLOG_FIELDS(VEventLog, BaseVesmarLog)
};

class VFilteredFunnelLog : public BaseVesmarLog {
public:
    bool logValid = true;

    VFilteredFunnelLog() = default;
    std::string Event() const override { return "v_sdk_funnel_data"; }
    /// Queues the record only while logValid.
    void Send() override;
    ZG_VLOG_FIELDS(VFilteredFunnelLog, BaseVesmarLog,
                   VKey("logValid", &VFilteredFunnelLog::logValid, kIgnore))
};

class VFunnelLog : public BaseVesmarLog {
public:
    std::string funnelName;
    std::string funnelDay;
    int32_t priority = 0;
    std::string action;
    std::optional<int32_t> currentLevel;

    VFunnelLog() = default;
    /// Joins step `priority` of the funnel (see the funnel rules in the source).
    VFunnelLog(std::string name, std::string stepAction, int32_t stepPriority, std::optional<int32_t> onLevel);
    std::string Event() const override { return "v_sdk_funnel_data"; }

    ZG_VLOG_FIELDS(VFunnelLog, BaseVesmarLog, VKey("funnelName", &VFunnelLog::funnelName, {"funnelName$"}),
                   VKey("funnelDay", &VFunnelLog::funnelDay, {"funnelDay$"}),
                   VKey("priority", &VFunnelLog::priority, {"priority$"}), VKey("action", &VFunnelLog::action),
                   VKey("currentLevel", &VFunnelLog::currentLevel, kRemoveIfNull))
};

class VInAppLog : public BaseVesmarLog {
public:
    std::string productId;
    std::string where;
    std::string isoCurrencyCode;
    std::string transactionId;
    double localizedPrice = 0;
    std::optional<std::string> purchaseToken;
    std::optional<int32_t> currentLevel;
    std::optional<std::string> purchaseMethod;

    VInAppLog() = default;
    /// Counts the purchase and adds it to the lifetime in-app value (an empty currency is "USD").
    VInAppLog(std::string product, double price, std::string currency, std::string purchaseWhere, std::string transaction,
              std::optional<std::string> token, std::optional<int32_t> onLevel, std::optional<std::string> method);
    std::string Event() const override { return "v_sdk_in_app_data"; }

    ZG_VLOG_FIELDS(VInAppLog, BaseVesmarLog, VKey("productId", &VInAppLog::productId, {"productId$"}),
                   VKey("where", &VInAppLog::where, {"where$"}), VKey("isoCurrencyCode", &VInAppLog::isoCurrencyCode),
                   VKey("transactionId", &VInAppLog::transactionId), VKey("localizedPrice", &VInAppLog::localizedPrice),
                   VKey("purchaseToken", &VInAppLog::purchaseToken, kRemoveIfNull),
                   VKey("currentLevel", &VInAppLog::currentLevel, kRemoveIfNull),
                   VKey("purchaseMethod", &VInAppLog::purchaseMethod, kRemoveIfNull))
};

class VLevelLog : public BaseVesmarLog {
public:
    int32_t currentLevel = 0;
    std::string difficulty;
    LevelStatus status = LevelStatus::Fail;
    int32_t duration = 0;
    int32_t failCount = 0;
    int32_t playCount = 0;
    std::optional<int32_t> wave;

    VLevelLog() = default;
    VLevelLog(int32_t levelNumber, std::string levelDifficulty, LevelStatus levelStatus, eng::TimeSpan span,
              std::optional<int32_t> levelWave);
    std::string Event() const override { return "v_sdk_level_data"; }
    /// currentLevel + "_Difficulty_" + difficulty.
    std::string LevelId() const;
    /// Rewrites the status of a replayed level, raises the max level on a first pass, counts
    /// fails and plays, then queues the record.
    void Send() override;

    ZG_VLOG_FIELDS(VLevelLog, BaseVesmarLog, VKey("currentLevel", &VLevelLog::currentLevel, {"currentLevel$"}),
                   VKey("difficulty", &VLevelLog::difficulty, {"difficulty$"}),
                   VKey("status", &VLevelLog::status, {"status$"}), VKey("duration", &VLevelLog::duration),
                   VKey("failCount", &VLevelLog::failCount), VKey("playCount", &VLevelLog::playCount),
                   VKey("wave", &VLevelLog::wave, kRemoveIfNull))

private:
    void GetRightStatus();
    void SetCounting();
};

class VPropertyLog : public BaseVesmarLog {
public:
    VPropertyLog() = default;
    std::string Event() const override { return "v_sdk_property_data"; }
    ZG_VLOG_FIELDS(VPropertyLog, BaseVesmarLog)
};

class VResourceLog : public BaseVesmarLog {
public:
    FlowType flowType = FlowType::Source;
    std::string itemType;
    std::string currency;
    std::string itemId;
    int64_t amount = 0;
    std::optional<int32_t> currentLevel;

    VResourceLog() = default;
    /// An amount not above 0 becomes 0.
    VResourceLog(FlowType flow, std::string type, std::string currencyName, std::string item, int64_t count,
                 std::optional<int32_t> onLevel);
    std::string Event() const override { return "v_sdk_resource_data"; }

    ZG_VLOG_FIELDS(VResourceLog, BaseVesmarLog, VKey("flowType", &VResourceLog::flowType, {"flowType$"}),
                   VKey("itemType", &VResourceLog::itemType, {"itemType$"}),
                   VKey("currency", &VResourceLog::currency, {"currency$"}), VKey("itemId", &VResourceLog::itemId),
                   VKey("amount", &VResourceLog::amount),
                   VKey("currentLevel", &VResourceLog::currentLevel, kRemoveIfNull))
};

class VRetentionLog : public BaseVesmarLog {
public:
    std::string localDate;

    VRetentionLog() = default;
    /// localDate = "yyyy-MM-dd" of `localDate`.
    explicit VRetentionLog(const eng::DateTime& date);
    std::string Event() const override { return "v_sdk_retention_data"; }
    ZG_VLOG_FIELDS(VRetentionLog, BaseVesmarLog, VKey("localDate", &VRetentionLog::localDate))
};

class VSessionLog : public BaseVesmarLog {
public:
    std::string gameMode;
    int32_t sessionTime = 0;
    int64_t modeTotalTime = 0;
    std::optional<int32_t> currentLevel;

    VSessionLog() = default;
    /// Adds the span's whole seconds to the mode's stored total ("Session_Total_" + gameMode).
    VSessionLog(std::string mode, eng::TimeSpan span, std::optional<int32_t> onLevel);
    std::string Event() const override { return "v_sdk_session_data"; }

    ZG_VLOG_FIELDS(VSessionLog, BaseVesmarLog, VKey("gameMode", &VSessionLog::gameMode, {"gameMode$"}),
                   VKey("sessionTime", &VSessionLog::sessionTime), VKey("modeTotalTime", &VSessionLog::modeTotalTime),
                   VKey("currentLevel", &VSessionLog::currentLevel, kRemoveIfNull))
};

/// Registers the ten record types' tags ("VAdLog", ...) for stored records (idempotent); the
/// SDK's start-up does this before any record is stored or read.
void RegisterLogTypes();

}  // namespace Vesmar::VesmarAnalytics
