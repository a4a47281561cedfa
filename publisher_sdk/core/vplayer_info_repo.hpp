#pragma once
// Facts about the player that every analytics record and configuration request carries, each
// kept in the data pool and cached in memory after its first read; every change goes to the
// pool at once (and reaches the file at the next game stop).
//
// Days are counted in two ways: ActiveDays counts local calendar days; the configuration
// request's retention day counts UTC day numbers (VTime::DateSinceEpoch). Every cache is guarded,
// so any thread may read and set the facts; SessionId is fixed once per process.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/json/json_value.hpp"
#include "engine/json/ordered_map.hpp"
#include "publisher_sdk/analytics/ad_type.hpp"
#include "publisher_sdk/core/in_app_data.hpp"
#include "publisher_sdk/core/vconcurrent_dict.hpp"

namespace Vesmar::VesmarCore {

class VPlayerInfoRepo {
public:
    using AdType = Vesmar::VesmarAnalytics::AdType;
    using PropertyMap = eng::OrderedMap<std::string, eng::Json>;
    using InAppMap = eng::OrderedMap<std::string, InAppData>;

    /// First-login time in UTC Unix milliseconds ("CREATE_DATE", now when absent).
    static int64_t FirstLogInMillis();
    /// The first-login time as local time.
    static eng::DateTime FirstLogInDateTime();
    /// The local date of the first login.
    static eng::DateTime FirstLoginDate();
    /// Active-day count ("Analytic_SDK_Data_Active_Days"; when absent, the whole local days from
    /// the first-login date to today).
    static int32_t ActiveDays();
    /// Sets the active-day count.
    static void SetActiveDays(int32_t days);
    /// The stored account id, else the device id; never stored.
    static std::string AccountID();
    /// The stored account id alone, or none (nothing in the game stores one).
    static std::optional<std::string> StoredAccountID();
    /// The running A/B test's name, or none.
    static std::optional<std::string> AbTestingVariable();
    /// The A/B-testing text ("" without a running test).
    static std::string AbTestingValue();
    /// Highest passed level ("Analytic_SDK_Data_Max_Level", 0 and stored when absent).
    static int32_t MaxPassedLevel();
    /// Raises the highest passed level; a value not above the current one changes nothing.
    static void SetMaxPassedLevel(int32_t level);
    /// This process's session number: the stored "Session_Count" + 1, stored back on first read.
    static int32_t SessionId();
    /// App version of the first run ("Analytic_SDK_Data_Install_Version").
    static std::string InstallVersion();

    class InApp {
    public:
        /// Number of purchases.
        static int32_t InAppCount();
        /// Sets the number of purchases.
        static void SetInAppCount(int32_t count);
        /// Adds one purchase to the count in one step and returns the new count.
        static int32_t IncrementInAppCount();
        /// Totals per currency code.
        static InAppMap InAppDataMap();
        /// Level at the first purchase, when known.
        static std::optional<int32_t> FirstInAppLv();
        /// Sets (or clears) the level at the first purchase.
        static void SetFirstInAppLv(std::optional<int32_t> level);
        /// Time of the first purchase (UTC), when known.
        static std::optional<eng::DateTime> FirstInAppDate();
        /// Sets (stored in UTC) or clears the time of the first purchase.
        static void SetFirstInAppDate(std::optional<eng::DateTime> time);
        /// "yyyy-MM-dd" of the first purchase, or none.
        static std::optional<std::string> FirstInAppDateStr();
        /// The currency's totals with the highest count (the first met on equal counts); zero
        /// totals in "unknown" without purchases.
        static InAppData InAppLtv();
        /// Adds a purchase of `amount` in `currency` and stores every total.
        static void Update(double amount, const std::string& currency);
    };

    class Ad {
    public:
        /// Ad counts per type seen in this process.
        static VConcurrentDict<AdType, int32_t>& Cache();
        /// Lifetime ad revenue, when known ("Analytic_SDK_Data_Ad_Ltv").
        static std::optional<double> AdLtv();
        /// Sets (or clears) the lifetime ad revenue.
        static void SetAdLtv(std::optional<double> value);
        /// The count of ads of `type` (the cached one, else the stored one).
        static int32_t AdCountOf(AdType type);
        /// Adds one ad of `type` in the pool and returns the new count.
        static int32_t IncrementAdCount(AdType type);
        /// "Analytic_SDK_Data_" + type name + "_Ad_Count".
        static std::string KeyOf(AdType type);
    };

    class SelfDefine {
    public:
        /// The self-defined player properties.
        static PropertyMap Properties();
        /// Replaces the self-defined properties.
        static void SetProperties(PropertyMap properties);
        /// Merges `entries` into the stored properties (a given key replaces its old value).
        static void AddProperties(const PropertyMap& entries);
    };

    /// Forgets every cached fact, as a restart would (tests).
    static void ResetForTests();
};

}  // namespace Vesmar::VesmarCore
