#pragma once
// The glue between the attribution SDK and the publisher SDK: hooks the game's attribution
// starter calls around the SDK's init and start and on conversion data, the last conversion
// data kept in the data pool, and its flattening into the values every analytics record adds
// and into the player's self-defined properties.
//
// Text values start as null (a record then leaves their keys out) and the two booleans as
// false. A conversion text is flattened only when it is a JSON object: a key present in it sets
// its value to the JSON value's text (a string unquoted, a number or boolean as written, null
// counts as absent); a key missing from newer data leaves the old value. Hooks run on the main
// thread; the values are read by records built on any thread, under one lock.

#include <optional>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/sdk/attribution.hpp"
#include "publisher_sdk/analytics/vkey.hpp"

namespace Vesmar::VesmarAnalytics {

/// The advertising id the records may carry; nothing in this system sets it.
class VesmarAdvertisingId {
public:
    /// The id, or null.
    static std::optional<std::string> vesmarAdvertisingId();
    /// Sets (or clears) the id.
    static void SetVesmarAdvertisingId(std::optional<std::string> id);
};

class VesmarAppsFlyerAndAdjust : public eng::Component {
public:
    /// The data-pool key of the last conversion data.
    static constexpr const char* VESMAR_APPSFLYER_CONVERSION_DATA = "vesmar_analytics_appsflyer_conversion_data";
    /// The data-pool key of the second attribution service's data (not used).
    static constexpr const char* VESMAR_ADJUST_CONVERSION_DATA = "vesmar_analytics_adjust_conversion_data";

    /// Before the attribution SDK's init: reads the stored conversion data (storing "" when
    /// absent) and flattens it.
    static void OnPreInitAppsflyer();
    /// After its init: its customer user id becomes the SDK's device id.
    static void OnAfterInitAppsflyer();
    /// After its start: keeps its install id.
    static void OnAfterStartAppsflyer();
    /// On conversion data: keeps and stores it, then flattens it.
    static void OnAppsflyerConversionDataSuccess(const std::string& conversionData);
    /// Flattens the kept conversion data into the values and the self-defined properties.
    static void UpdateConvrersionData();
    /// Starts the attribution SDK and keeps its install id.
    static void StartSDK();

    /// The kept conversion data, or null.
    static std::optional<std::string> AppsflyerConversionData();
    static std::optional<std::string> AppsflyerID();
    static std::optional<std::string> AppsflyerAdgroupID();
    static std::optional<std::string> AppsflyerOrigCost();
    static std::optional<std::string> AppsflyerAfCostCurrency();
    static bool AppsflyerIsFirstLaunch();
    static std::optional<std::string> AppsflyerCampaignID();
    static std::optional<std::string> AppsflyerAfCid();
    static std::optional<std::string> AppsflyerMediaSource();
    static std::optional<std::string> AppsflyerAdvertisingID();
    static std::optional<std::string> AppsflyerAfStatus();
    static std::optional<std::string> AppsflyerCostCentsUsd();
    static std::optional<std::string> AppsflyerAfCostValue();
    static std::optional<std::string> AppsflyerAfCostModel();
    static std::optional<std::string> AppsflyerAfAD();
    static bool AppsflyerIsRetargeting();
    static std::optional<std::string> AppsflyerAdgroup();

    /// The second attribution service's values: nothing in this system fills them, so each is null.
    static std::optional<std::string> AdjustConversionData() { return std::nullopt; }
    static std::optional<std::string> AdjustID() { return std::nullopt; }
    static std::optional<std::string> AdjustTrackerToken() { return std::nullopt; }
    static std::optional<std::string> AdjustNetwork() { return std::nullopt; }
    static std::optional<std::string> AdjustCampaign() { return std::nullopt; }
    static std::optional<std::string> AdjustAdGroup() { return std::nullopt; }
    static std::optional<std::string> AdjustCreative() { return std::nullopt; }
    static std::optional<std::string> AdjustCostType() { return std::nullopt; }
    static std::optional<std::string> AdjustCostAmount() { return std::nullopt; }
    static std::optional<std::string> AdjustCostCurrency() { return std::nullopt; }

    /// The sixteen attribution keys of the records, in order, with the current values (texts
    /// or null, the two booleans always present).
    static KeyMap RecordValues();

    /// Back to a first start's values (tests).
    static void ResetForTests();

protected:
    void Awake() override;

private:
    static eng::sdk::ConversionListener Listener();
};

}  // namespace Vesmar::VesmarAnalytics
