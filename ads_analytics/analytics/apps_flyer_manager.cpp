/*
 * Brings up the attribution SDK in two separate steps, init and start, and calls a publisher hook
 * around each. Awake claims the static handle and merges the settings asset into the fields, so it
 * has to run before Start, which hands those fields to the SDK. Conversion data comes back through
 * a listener, crosses to the main thread as a posted task and ends in the publisher hook and
 * AnalyticsManager.
 */
#include "ads_analytics/analytics/apps_flyer_manager.hpp"

#include "ads_analytics/ads/main_thread_dispatcher.hpp"
#include "ads_analytics/analytics/analytics_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/sdk/services.hpp"
#include "publisher_sdk/analytics/attribution_settings.hpp"
#include "publisher_sdk/analytics/vesmar_apps_flyer_and_adjust.hpp"

using Vesmar::VesmarAnalytics::VesmarAppsFlyerAndAdjust;

eng::Handle<AppsFlyerManager> AppsFlyerManager::Instance;

void AppsFlyerManager::Awake() {
    // The early return keeps a second copy from taking over the handle; Start compares against the
    // handle again, so such a copy does not init the SDK there.
    if (AppsFlyerManager* existing = Instance.Get(); existing && existing != this) {
        eng::Destroy(GetNode());
        return;
    }
    Instance = this;
    if (const auto settings = Vesmar::VesmarAnalytics::AppsFlyerSettings::Load()) {
        // An empty setting keeps the component's own value. The flag below is OR-ed, so the asset
        // can switch conversion data on but not off.
        if (!settings->devKey.empty()) devKey = settings->devKey;
        if (!settings->appID.empty()) appID = settings->appID;
        getConversionData = getConversionData || settings->getConversionData;
    }
}

void AppsFlyerManager::Start() {
    if (Instance.Get() != this) return;
    if (initSDKWhenStart) StartInitSDK();
}

void AppsFlyerManager::StartInitSDK() {
    VesmarAppsFlyerAndAdjust::OnPreInitAppsflyer();
    auto sdk = eng::sdk::Services::GetAttribution();
    sdk->SetIsDebug(isDebug);
    std::optional<eng::sdk::ConversionListener> listener;
    if (getConversionData) {
        listener.emplace();
        // A handle instead of a raw pointer: the component may be gone by the time the posted task
        // runs, and the data is then dropped.
        const eng::Handle<AppsFlyerManager> self = this;
        listener->onConversionDataSuccess = [self](const eng::sdk::ConversionData& data) {
            MainThreadDispatcher::Post([self, json = data.json] {
                if (AppsFlyerManager* manager = self.Get()) manager->onConversionDataSuccess(json);
            });
        };
    }
    sdk->Init(devKey, appID, std::move(listener));
    VesmarAppsFlyerAndAdjust::OnAfterInitAppsflyer();
}

void AppsFlyerManager::StartSDK() {
    eng::sdk::Services::GetAttribution()->Start();
    VesmarAppsFlyerAndAdjust::OnAfterStartAppsflyer();
}

void AppsFlyerManager::onConversionDataSuccess(const std::string& conversionData) {
    if (isDebug) eng::Log::Info("onConversionDataSuccess " + conversionData);
    VesmarAppsFlyerAndAdjust::OnAppsflyerConversionDataSuccess(conversionData);
    const auto values = eng::sdk::ConversionJsonToMap(conversionData);
    // JSON that gives no map is passed on as null, so the call is made either way.
    AnalyticsManager::LogAFConversionDataSuccess(values ? &*values : nullptr);
}
