// Loading of the configuration assets and the configuration lookups.

#include "player/config/config_manager.hpp"

#include <algorithm>
#include <array>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/scene/resources.hpp"

eng::Handle<ConfigManager> ConfigManager::Instance;

::OtherConfig ConfigManager::OtherConfig;
AvatarConfig ConfigManager::avaConfig;
eng::OrderedMap<std::string, StoryConfig> ConfigManager::StoryConfigs;
eng::OrderedMap<std::string, DailyGiftConfig> ConfigManager::DailyGiftConfigs;
eng::OrderedMap<std::string, ConfigManager::OfferConfigs> ConfigManager::CashShopConfig;
std::vector<std::string> ConfigManager::LevelThemeNames;
bool ConfigManager::loaded = false;

// Returns the configuration values to their defaults and clears the loaded flag and the language.
// Instance and the remoteConfig hook are not touched, so a test that sets them has to restore them
// itself.
void ConfigManager::ResetForTests() {
    OtherConfig = {};
    avaConfig = {};
    StoryConfigs = {};
    DailyGiftConfigs = {};
    CashShopConfig = {};
    LevelThemeNames = {};
    loaded = false;
    language.clear();
}

namespace {

// Compared with the Name of each time-based value, so it must match the configuration's spelling
// exactly.
constexpr const char* kEnergyName = "TheLuc";

// The asset paths, in the order they are loaded.
enum Asset { kStories, kOther, kAvatars, kCashShop, kDailyGifts, kThemes, kAssetCount };
// Indexed by Asset, so the paths must stay in the enum's order; a path out of place would load one
// asset's text into another's configuration.
constexpr std::array<const char*, kAssetCount> kAssetPaths = {
    "Configs/StoryConfigs", "Configs/OtherConfig",      "Configs/AvatarConfig",
    "Configs/CashShop",     "Configs/DailyGiftConfigs", "Configs/LevelThemeNames"};

// Reads one asset's text into `into`; a missing or unreadable asset leaves the defaults.
template <class T>
void ReadAsset(Asset asset, const std::optional<std::string>& text, T& into) {
    const std::string path = kAssetPaths[asset];
    // Clearing first means that a second load cannot keep values from the previous one when the
    // asset is missing.
    into = T{};
    if (!text) {
        eng::Log::Error("ConfigManager: configuration asset " + path + " is missing; using defaults");
        return;
    }
    const auto json = eng::ParseJson(*text);
    if (!json || !eng::ReadJson(*json, into)) {
        // A failed read may already have filled some fields, so the value is cleared again to
        // avoid a mix of read and default values.
        into = T{};
        eng::Log::Error("ConfigManager: configuration asset " + path + " could not be read; using defaults");
    }
}

// Energy must exist and every refill rate must give a cycle of at least one second.
void CheckTimeBasedValues(const std::vector<GiaTriThoiGianConfig>& values) {
    bool energy = false;
    for (const auto& value : values) {
        energy = energy || value.Name == kEnergyName;
        if (value.RegenPerHour < 1 || value.RegenPerHour > 3600) {
            eng::Log::Error("ConfigManager: time-based value \"" + value.Name + "\" refills " +
                            std::to_string(value.RegenPerHour) +
                            " per hour (1..3600 expected); it does not regenerate");
        }
    }
    if (!energy) {
        eng::Log::Error(std::string("ConfigManager: no time-based value \"") + kEnergyName +
                        "\" is configured; energy does not regenerate");
    }
}

}  // namespace

// Instance is set before the loading starts, so code reached from ReadConfigs can already find the
// manager.
void ConfigManager::Awake() {
    Instance = this;
    ReadConfigs();
}

// Works in three passes: fetch all the texts, parse each into its static, then release the assets.
// A failed asset only falls back to its defaults, so the rest still load and `loaded` becomes true
// regardless.
void ConfigManager::ReadConfigs() {
    std::array<std::optional<std::string>, kAssetCount> texts;
    for (size_t i = 0; i < kAssetCount; ++i) texts[i] = eng::Resources::LoadText(kAssetPaths[i]);

    ReadAsset(kOther, texts[kOther], OtherConfig);
    // Must follow the read of OtherConfig, whose values it checks.
    CheckTimeBasedValues(OtherConfig.TimeBasedValues);
    ReadAsset(kAvatars, texts[kAvatars], avaConfig);
    ReadAsset(kStories, texts[kStories], StoryConfigs);
    ReadAsset(kDailyGifts, texts[kDailyGifts], DailyGiftConfigs);
    ReadAsset(kCashShop, texts[kCashShop], CashShopConfig);
    ReadAsset(kThemes, texts[kThemes], LevelThemeNames);
    // The texts are held in local strings and have been parsed by now, so the assets are no longer
    // needed.
    for (const char* path : kAssetPaths) eng::Resources::Release(path);

    ResouceLoadLocalize();
    InitLanguage();
    // Set last, so the flag is not raised until the configurations are read and the language steps
    // have run.
    loaded = true;
}

const CardReward& ConfigManager::GetStartResources() { return OtherConfig.StartResources; }

const std::vector<GiaTriThoiGianConfig>& ConfigManager::GetGiaTriThoiGianConfigs() {
    return OtherConfig.TimeBasedValues;
}

// Returns a copy, so changing the result does not alter the configuration. When a name occurs
// twice the first entry wins, and an unknown name gives nullopt.
std::optional<GiaTriThoiGianConfig> ConfigManager::GetGiaTriThoiGianConfig(const std::string& name) {
    const auto& values = OtherConfig.TimeBasedValues;
    auto it = std::find_if(values.begin(), values.end(), [&](const GiaTriThoiGianConfig& v) { return v.Name == name; });
    if (it == values.end()) return std::nullopt;
    return *it;
}

std::string ConfigManager::GetStoreURL() { return OtherConfig.AndroidStore; }

// Each gid gets its own key: 42 gives "ThoiGianCheckTheLucUnlimit_42".
std::string ConfigManager::GetKeyPrefUnlimitTime(int64_t gid) {
    return "ThoiGianCheckTheLucUnlimit_" + std::to_string(gid);
}

// Looks up the entry at `count`, counting from 0. A negative count or an absent list gives 0,
// while a count past the end gives 3650; a list that is present but empty therefore gives 3650 for
// count 0.
int32_t ConfigManager::GetDaysShowAdBundle(int32_t count) {
    if (count < 0 || !OtherConfig.TimeShowAdBundle) return 0;
    const auto& days = *OtherConfig.TimeShowAdBundle;
    if (static_cast<size_t>(count) >= days.size()) return 3650;
    return days[static_cast<size_t>(count)];
}

// Sums the entries 0 to `count`, both included. With the list 1, 3 a count of 3 gives 1 + 3 + 3650
// + 3650 = 7304.
int32_t ConfigManager::GetTotalDayShowAdBundle(int32_t count) {
    if (count < 0) return 0;
    int32_t total = 0;
    // The cap limits the sum to 31 terms however large `count` is, so counts above 30 give the
    // same total as 30.
    for (int32_t i = 0; i <= std::min(count, 30); ++i) total += GetDaysShowAdBundle(i);
    return total;
}

// An absent list counts as empty.
int32_t ConfigManager::GetTotalCountShowAdFTE() {
    return OtherConfig.TimeShowAdBundle ? static_cast<int32_t>(OtherConfig.TimeShowAdBundle->size()) : 0;
}

int32_t ConfigManager::GetAppOpenAdsBreakTime() { return OtherConfig.AppOpenAdsBreakTime; }

float ConfigManager::GetThoiGianBatCheatVideoQuangCaoInters() {
    return static_cast<float>(OtherConfig.ThoiGianBatCheatVideoQuangCaoInters);
}

float ConfigManager::GetThoiGianBatCheatVideoQuangCao() {
    return static_cast<float>(OtherConfig.ThoiGianBatCheatVideoQuangCao);
}

int32_t ConfigManager::AdsTheLucPerWatch() { return OtherConfig.AdsTheLucPerWatch; }

std::function<ConfigManager::RemoteAdValues()> ConfigManager::remoteConfig;

namespace {

// Starts from default values and replaces them only when a hook is installed and returns, so the
// getters below work before any hook is set.
ConfigManager::RemoteAdValues RemoteValues() {
    ConfigManager::RemoteAdValues values;
    if (ConfigManager::remoteConfig) {
        eng::CallLogged("ConfigManager::remoteConfig hook", [&] { values = ConfigManager::remoteConfig(); });
    }
    return values;
}

}  // namespace

// This getter and the three after it run the hook again on each call and cache nothing, so a
// change in the hook's result shows at the next call. The hook should therefore be cheap.
int32_t ConfigManager::GetLevelShowInterAds() { return RemoteValues().LevelShowInterAds; }

int32_t ConfigManager::GetLevelShowAppOpenAds() { return RemoteValues().LevelShowAppOpenAds; }

int32_t ConfigManager::GetInterAdsBreakTime() { return RemoteValues().InterAdsBreakTime; }

int32_t ConfigManager::GetRewardAdsBreakTime() { return RemoteValues().RewardAdsBreakTime; }

// Tags other than 1 and 2, negative ones included, count as "Normal".
std::string ConfigManager::GetLevelMode(int32_t tag) {
    if (tag == 2) return "VeryHard";
    if (tag == 1) return "Hard";
    return "Normal";
}
