/*
 * Carries each event from a table definition and a list of values to the SDKs. Log pairs the
 * values with the event's keys in a pooled list and hands it to LogEvent, which converts it
 * separately for analytics and for attribution. FirebaseCheckDependenciesSuccess is the shared
 * gate: InitializeFirebase opens it from a task on the main thread, and until then LogEvent's
 * analytics half, SetCustomUserId and SetUserProperty drop their input instead of queueing it.
 * LogAdRevenue goes straight to the SDKs and doesn't read that gate.
 */
#include "ads_analytics/analytics/analytics_manager.hpp"

#include <algorithm>
#include <cctype>

#include "ads_analytics/ads/main_thread_dispatcher.hpp"
#include "ads_analytics/analytics/apps_flyer_manager.hpp"
#include "ads_analytics/analytics/game_events.hpp"
#include "ads_analytics/analytics/passed_level.hpp"
#include "ads_analytics/analytics/vesmar_sdk_zembra_init.hpp"
#include "engine/core/log.hpp"
#include "engine/core/utf8.hpp"
#include "engine/sdk/services.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"
#include "ui_framework/pools/list_pool.hpp"

namespace {

using Pool = Zembra::Util::ListPool<AnalyticsParameter>;

// Letter case is ignored, so "Ads_Inter_Show" matches the entry "ads_inter_show"; the whole name
// has to match, not a prefix.
bool IsAttributionEvent(const std::string& name) {
    return std::any_of(AnalyticsManager::AppsflyerEvents.begin(), AnalyticsManager::AppsflyerEvents.end(),
                       [&](const char* e) { return eng::EqualsIgnoreCaseAscii(name, e); });
}

// Each get_if matches only the exact type held, so the int32 and float cases must widen
// explicitly. Whatever is left is sent as text.
eng::sdk::AnalyticsValue ToSdkValue(const AnalyticsParameter::ValueType& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return int64_t{*i};
    if (const auto* l = std::get_if<int64_t>(&value)) return *l;
    if (const auto* f = std::get_if<float>(&value)) return double{*f};
    if (const auto* d = std::get_if<double>(&value)) return *d;
    return AnalyticsValueText(value);
}


// The comparison is case-sensitive: "AdMob" gives 1, but "admob" falls through to 2 like every
// other unlisted name.
int MediationNetworkNumber(const std::string& adPlatform) {
    if (adPlatform == "AdMob") return 1;
    if (adPlatform == "AppLovin") return 3;
    return 2;
}

}  // namespace

void AnalyticsManager::LogEvent(const std::string& event_name, const std::vector<AnalyticsParameter>& parameters) {
    if (FirebaseCheckDependenciesSuccess) {
        std::vector<eng::sdk::AnalyticsParameter> converted;
        converted.reserve(parameters.size());
        for (const auto& p : parameters) converted.push_back({p.Name, ToSdkValue(p.Value)});
        eng::sdk::Services::GetAnalytics()->LogEvent(event_name, converted);
    }
    // Tested outside the gate above, so a listed event still reaches attribution while analytics
    // isn't ready or its check has failed.
    if (IsAttributionEvent(event_name)) {
        eng::sdk::StringMap values;
        // The map holds one value per name: when a name occurs twice, the later value wins here,
        // while the analytics list above keeps both.
        for (const auto& p : parameters)
            if (!std::holds_alternative<std::monostate>(p.Value)) values[p.Name] = AnalyticsValueText(p.Value);
        eng::sdk::Services::GetAttribution()->SendEvent(event_name, values);
        eng::Log::Info("LogAF: " + event_name);
    }
}

// Pairing is purely by position. With two keys and three values the third value is dropped; with
// two keys and one value the second key isn't sent at all.
void AnalyticsManager::Log(const game_events::EventDef& event, std::initializer_list<AnalyticsParameter::ValueType> values) {
    auto list = Pool::Claim();
    size_t key = 0;
    for (const auto& value : values) {
        if (key == event.KeyCount()) break;
        list->push_back({std::string(event.keys[key++]), value});
    }
    LogEvent(std::string(event.name), *list);
    // LogEvent has built its own containers by the time it returns, so the list can go back to the
    // pool for the next event.
    Pool::Release(list);
}

void AnalyticsManager::InitializeFirebase() {
    if (FirebaseCheckDependenciesSuccess) return;
    eng::sdk::Services::GetAnalytics()->CheckDependencies([](eng::sdk::DependencyStatus status) {
        // The status is captured by value because the callback may have returned before the posted
        // task runs.
        MainThreadDispatcher::Post([status] {
            if (status != eng::sdk::DependencyStatus::Available) {
                eng::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                                eng::sdk::DependencyStatusName(status));
                // The flag stays false, so analytics events keep being dropped, and a later
                // InitializeFirebase call can run the check again.
                return;
            }
            // Has to be set before the next call, since SetCustomUserId does nothing while the
            // flag is false.
            FirebaseCheckDependenciesSuccess = true;
            SetCustomUserId(Vesmar::VesmarCore::VDeviceInfoRepo::DeviceId());
            eng::Log::Info("InitializeFirebase");
        });
    });
}

void AnalyticsManager::InitializeAppsFlyer() {
    if (AppsFlyerManager* manager = AppsFlyerManager::Instance.Get()) manager->StartSDK();
    eng::Log::Info("AppsFlyerManager Initialize");
}

// An id given before the dependency check succeeds isn't remembered; the caller has to set it
// again afterwards.
void AnalyticsManager::SetCustomUserId(const std::string& userId) {
    if (FirebaseCheckDependenciesSuccess) eng::sdk::Services::GetAnalytics()->SetUserId(userId);
}

void AnalyticsManager::SetUserProperty(const std::string& propName, const std::string& value) {
    if (FirebaseCheckDependenciesSuccess) eng::sdk::Services::GetAnalytics()->SetUserProperty(propName, value);
}

void AnalyticsManager::LogAdRevenue(const std::string& adPlatform, const std::string& adNetwork,
                                    const std::string& adFormat, const std::string& adUnit, double rev,
                                    const std::string& currencyCode, int32_t adType, const std::string& adPrecision,
                                    const std::string& adWhere, const std::string& adCountry) {
    // One above the passed level: after passing level 4, the impression is recorded with level 5
    // in all three destinations.
    const int32_t level = AnalyticsPassedLevel() + 1;
    eng::sdk::Services::GetAnalytics()->LogEvent(
        "ad_impression", {{"ad_platform", adPlatform},
                          {"ad_source", adNetwork},
                          {"ad_unit_name", adUnit},
                          {"ad_format", adFormat},
                          {"currency", currencyCode},
                          {"value", rev},
                          {"level", int64_t{level}}});
    // The cast doesn't check its input, so callers must pass a number that AdType defines.
    const auto type = static_cast<Vesmar::VesmarAnalytics::AdType>(adType);
    eng::sdk::Services::GetAttribution()->LogAdRevenue(adNetwork, MediationNetworkNumber(adPlatform), currencyCode, rev,
                                                       {{"ad_type", Vesmar::VesmarAnalytics::AdTypeName(type)},
                                                        {"ad_unit", adUnit},
                                                        {"country", adCountry},
                                                        {"placement", adWhere},
                                                        {"level", std::to_string(level)}});
    // Only the publisher's record depends on this instance; the two SDK calls above have already
    // been made either way.
    if (VesmarSDKZembraInit::instance.Live())
        VesmarSDKZembraInit::AdsLog(type, adWhere, adPrecision, adCountry, rev, adNetwork, adPlatform, level);
}

void AnalyticsManager::ResetForTests() { FirebaseCheckDependenciesSuccess = false; }
