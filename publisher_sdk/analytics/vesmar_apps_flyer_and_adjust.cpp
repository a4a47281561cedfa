/*
 * Turns the attribution SDK's conversion JSON into named values for analytics records and player
 * properties. Awake first loads the copy saved by an earlier run, then initialises the SDK with a
 * listener; a successful callback replaces and saves that copy and parses it again. The install id
 * comes separately, from the SDK once StartSDK has started it. All values sit in one shared state
 * behind a mutex, which is released before the data pool, the player repository or the SDK is
 * called.
 */
#include "publisher_sdk/analytics/vesmar_apps_flyer_and_adjust.hpp"

#include <array>
#include <mutex>

#include "engine/core/log.hpp"
#include "engine/core/utf8.hpp"
#include "engine/json/json_value.hpp"
#include "engine/scene/node.hpp"
#include "engine/sdk/services.hpp"
#include "publisher_sdk/analytics/attribution_settings.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"
#include "publisher_sdk/core/vplayer_info_repo.hpp"

namespace Vesmar::VesmarAnalytics {

namespace {

using VesmarCore::VDataPool;

// The values in the records' key order; the id comes from the SDK, the rest from the data.
enum Slot : size_t {
    // Each slot indexes both kRows and State::texts, so the order here must match the rows below.
    // kSlotCount has to stay last because it sizes both arrays.
    kId, kAdgroupID, kOrigCost, kAfCostCurrency, kIsFirstLaunch, kCampaignID, kAfCid, kMediaSource, kAdvertisingID,
    kAfStatus, kCostCentsUsd, kAfCostValue, kAfCostModel, kAfAD, kIsRetargeting, kAdgroup, kSlotCount
};

// Maps a name in the incoming JSON to the name used in records and player properties. Boolean rows
// go to the two flags in State and leave their texts entry unused.
struct Row {
    const char* conversionKey;  // null for the install id
    const char* key;
    bool boolean;
};

// Rows are matched to slots by position alone: "campaign_id" is row 5, fills texts[kCampaignID]
// and goes out as "appsflyerCampaignID". A forgotten row would still compile, leaving the last one
// with null names.
constexpr std::array<Row, kSlotCount> kRows{{
    {nullptr, "appsflyerId", false},
    {"adgroup_id", "appsflyerAdgroupID", false},
    {"orig_cost", "appsflyerOrigCost", false},
    {"af_cost_currency", "appsflyerAfCostCurrency", false},
    {"is_first_launch", "appsflyerIsFirstLaunch", true},
    {"campaign_id", "appsflyerCampaignID", false},
    {"af_c_id", "appsflyerAfCid", false},
    {"media_source", "appsflyerMediaSource", false},
    {"advertising_id", "appsflyerAdvertisingID", false},
    {"af_status", "appsflyerAfStatus", false},
    {"cost_cents_USD", "appsflyerCostCentsUsd", false},
    {"af_cost_value", "appsflyerAfCostValue", false},
    {"af_cost_model", "appsflyerAfCostModel", false},
    {"af_ad", "appsflyerAfAD", false},
    {"is_retargeting", "appsflyerIsRetargeting", true},
    {"adgroup", "appsflyerAdgroup", false},
}};

// The mutex guards every field and is not recursive, so code holding it must not call the
// accessors, which lock it again.
struct State {
    std::mutex mutex;
    std::optional<std::string> conversionData;
    std::array<std::optional<std::string>, kSlotCount> texts;
    bool isFirstLaunch = false;
    bool isRetargeting = false;
    std::optional<std::string> advertisingId;
};

State& S() {
    static State* state = new State();  // never destroyed: worker-built records read it at exit
    return *state;
}

// Returns a copy made under the lock, so the caller never holds a reference into the shared state.
std::optional<std::string> Text(Slot slot) {
    std::lock_guard lock(S().mutex);
    return S().texts[slot];
}

// A JSON value as text: strings unquoted, other values as written; null is absent.
std::optional<std::string> ValueText(const eng::Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return value.get<std::string>();
    return eng::DumpJson(value);
}

// Accepts "true" and "false" in any case with surrounding blanks. A JSON boolean arrives here as
// the same text through ValueText; anything else, such as "1", gives no value and the caller keeps
// its old flag.
std::optional<bool> ParseBool(const std::string& text) {
    const std::string_view trimmed = eng::Trim(text);
    if (eng::EqualsIgnoreCaseAscii(trimmed, "true")) return true;
    if (eng::EqualsIgnoreCaseAscii(trimmed, "false")) return false;
    return std::nullopt;
}

// Changes memory only; saving to the data pool is left to the caller.
void Keep(const std::string& conversionData) {
    std::lock_guard lock(S().mutex);
    S().conversionData = conversionData;
}

}  // namespace

// Separate from AppsflyerAdvertisingID, which is read from the conversion data: setting one does
// not change the other.
std::optional<std::string> VesmarAdvertisingId::vesmarAdvertisingId() {
    std::lock_guard lock(S().mutex);
    return S().advertisingId;
}

void VesmarAdvertisingId::SetVesmarAdvertisingId(std::optional<std::string> id) {
    std::lock_guard lock(S().mutex);
    S().advertisingId = std::move(id);
}

// Runs before the SDK is initialised, so records built before the first callback already carry the
// values of an earlier run.
void VesmarAppsFlyerAndAdjust::OnPreInitAppsflyer() {
    Keep(VDataPool::Instance().GetOrSet<std::string>(VESMAR_APPSFLYER_CONVERSION_DATA, ""));
    UpdateConvrersionData();
}

void VesmarAppsFlyerAndAdjust::OnAfterInitAppsflyer() {
    eng::sdk::Services::GetAttribution()->SetCustomerUserId(VesmarCore::VDeviceInfoRepo::DeviceId());
}

// The id is fetched before the lock is taken, so the SDK is not called while the state is locked.
void VesmarAppsFlyerAndAdjust::OnAfterStartAppsflyer() {
    const std::string id = eng::sdk::Services::GetAttribution()->GetInstallId();
    std::lock_guard lock(S().mutex);
    S().texts[kId] = id;
}

// Keep must come before the update, which reads the text back from the state. The raw text is
// saved before it is parsed.
void VesmarAppsFlyerAndAdjust::OnAppsflyerConversionDataSuccess(const std::string& conversionData) {
    Keep(conversionData);
    VDataPool::Instance().Save(VESMAR_APPSFLYER_CONVERSION_DATA, conversionData);
    UpdateConvrersionData();
}

// Absent or empty text is ignored silently, and text that is not a JSON object with a warning;
// either way the earlier values and the player properties stay as they were.
void VesmarAppsFlyerAndAdjust::UpdateConvrersionData() {
    const auto text = AppsflyerConversionData();
    if (!text || text->empty()) return;
    const auto parsed = eng::TryParseJson(*text);
    if (!parsed || !parsed->is_object()) {
        eng::Log::Warning("Attribution conversion data is not a JSON object; ignored");
        return;
    }
    VesmarCore::VPlayerInfoRepo::PropertyMap properties;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        // New data is merged, not swapped in: a missing key or a JSON null keeps the previous
        // value. If the saved data named a media_source and the new data has none, the old one
        // remains.
        for (size_t slot = 0; slot < kSlotCount; ++slot) {
            const Row& row = kRows[slot];
            if (!row.conversionKey) continue;
            const auto it = parsed->find(row.conversionKey);
            if (it == parsed->end()) continue;
            const auto value = ValueText(*it);
            if (!row.boolean) {
                if (value) s.texts[slot] = value;
                continue;
            }
            const auto flag = value ? ParseBool(*value) : std::nullopt;
            if (flag) (slot == kIsFirstLaunch ? s.isFirstLaunch : s.isRetargeting) = *flag;
        }
        // Publishes all slots except the first-launch flag, not just those that changed. Texts
        // without a value go out as JSON null, including the install id until the SDK has started.
        for (size_t slot = 0; slot < kSlotCount; ++slot) {
            if (slot == kIsFirstLaunch) continue;
            eng::Json value = slot == kIsRetargeting ? eng::Json(s.isRetargeting)
                              : s.texts[slot]        ? eng::Json(*s.texts[slot])
                                                     : eng::Json(nullptr);
            properties.insert_or_assign(kRows[slot].key, std::move(value));
        }
    }
    // Called after the lock's scope has closed, so the repository never runs under this mutex.
    VesmarCore::VPlayerInfoRepo::SelfDefine::AddProperties(properties);
}

// Start has to precede OnAfterStartAppsflyer, which reads the install id and stores it for the log
// line and for later records.
void VesmarAppsFlyerAndAdjust::StartSDK() {
    auto sdk = eng::sdk::Services::GetAttribution();
    sdk->Start();
    OnAfterStartAppsflyer();
    eng::Log::Info("------ appsflyerID : " + AppsflyerID().value_or(""));
}

// Always returns the full set of keys, with null for missing texts and, unlike the player
// properties, with the first-launch flag. A single lock covers the loop, so a record can't mix
// values from before and after an update.
KeyMap VesmarAppsFlyerAndAdjust::RecordValues() {
    KeyMap map;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        eng::Json value = slot == kIsFirstLaunch   ? eng::Json(s.isFirstLaunch)
                          : slot == kIsRetargeting ? eng::Json(s.isRetargeting)
                          : s.texts[slot]          ? eng::Json(*s.texts[slot])
                                                   : eng::Json(nullptr);
        map.insert_or_assign(kRows[slot].key, std::move(value));
    }
    return map;
}

std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerConversionData() {
    std::lock_guard lock(S().mutex);
    return S().conversionData;
}

// These text accessors return no value until the SDK or the conversion data has supplied one.
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerID() { return Text(kId); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerAdgroupID() { return Text(kAdgroupID); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerOrigCost() { return Text(kOrigCost); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerAfCostCurrency() { return Text(kAfCostCurrency); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerCampaignID() { return Text(kCampaignID); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerAfCid() { return Text(kAfCid); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerMediaSource() { return Text(kMediaSource); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerAdvertisingID() { return Text(kAdvertisingID); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerAfStatus() { return Text(kAfStatus); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerCostCentsUsd() { return Text(kCostCentsUsd); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerAfCostValue() { return Text(kAfCostValue); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerAfCostModel() { return Text(kAfCostModel); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerAfAD() { return Text(kAfAD); }
std::optional<std::string> VesmarAppsFlyerAndAdjust::AppsflyerAdgroup() { return Text(kAdgroup); }

// False can mean either that the data said so or that no usable value has arrived; the retargeting
// flag below works the same way.
bool VesmarAppsFlyerAndAdjust::AppsflyerIsFirstLaunch() {
    std::lock_guard lock(S().mutex);
    return S().isFirstLaunch;
}

bool VesmarAppsFlyerAndAdjust::AppsflyerIsRetargeting() {
    std::lock_guard lock(S().mutex);
    return S().isRetargeting;
}

// Clears memory only: the copy in the data pool remains, and OnPreInitAppsflyer would load it
// again.
void VesmarAppsFlyerAndAdjust::ResetForTests() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.conversionData.reset();
    s.texts = {};
    s.isFirstLaunch = false;
    s.isRetargeting = false;
    s.advertisingId.reset();
}

// The callbacks capture nothing and use static methods, so they don't depend on the component
// still existing. Only the success callback changes state; the other three just log.
eng::sdk::ConversionListener VesmarAppsFlyerAndAdjust::Listener() {
    eng::sdk::ConversionListener listener;
    listener.onConversionDataSuccess = [](const eng::sdk::ConversionData& data) {
        eng::Log::Info("------conversionData : " + data.json);
        OnAppsflyerConversionDataSuccess(data.json);
    };
    listener.onConversionDataFail = [](const std::string& error) { eng::Log::Info("------onConversionDataFail : " + error); };
    listener.onAppOpenAttribution = [](const eng::sdk::StringMap& data) {
        std::string text;
        // Joins the pairs as "a: 1, b: 2", with no separator before the first.
        for (const auto& [key, value] : data) text += (text.empty() ? "" : ", ") + key + ": " + value;
        eng::Log::Info("------onAppOpenAttribution : " + text);
    };
    listener.onAppOpenAttributionFailure = [](const std::string& error) {
        eng::Log::Info("------onAppOpenAttributionFailure : " + error);
    };
    return listener;
}

// The saved data is loaded and the customer id set before Init, which hands over the listener.
// Without stored settings, Init receives default-constructed ones. Starting the SDK is left to
// StartSDK.
void VesmarAppsFlyerAndAdjust::Awake() {
    GetNode()->MarkPersistent();
    OnPreInitAppsflyer();
    const auto settings = AppsFlyerSettings::Load().value_or(AppsFlyerSettings{});
    auto sdk = eng::sdk::Services::GetAttribution();
    sdk->SetCustomerUserId(VesmarCore::VDeviceInfoRepo::DeviceId());
    sdk->Init(settings.devKey, settings.appID, Listener());
}

}  // namespace Vesmar::VesmarAnalytics
