#pragma once
// ConfigManager: reads the game's configuration once at start-up ("Configs/..." text assets and
// the localisation tables) and serves it, with the formatting helpers for counts, times and
// player names and the name check. The data is process-wide; the component only loads it when it
// wakes.
//
// A configuration asset that is missing or does not parse leaves its record at the defaults and
// logs an error. Energy ("TheLuc") must be configured with a refill rate of 1..3600 per hour;
// anything else is reported at load and the value does not regenerate.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/core/timespan.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "player/config/config_records.hpp"
#include "player/config/other_config.hpp"
#include "player/server/offer_store_config.hpp"

struct UserDisplay;

class ConfigManager : public eng::Component {
public:
    using OfferConfigs = eng::OrderedMap<std::string, Zembra::Networks::Data::OfferStoreConfig>;

    /// The component, set when it wakes.
    static eng::Handle<ConfigManager> Instance;

    /// The tuning record, from "Configs/OtherConfig".
    static ::OtherConfig OtherConfig;
    /// Avatars and frames, from "Configs/AvatarConfig".
    static AvatarConfig avaConfig;
    /// Story chapters by name, in file order, from "Configs/StoryConfigs".
    static eng::OrderedMap<std::string, StoryConfig> StoryConfigs;
    /// Daily gifts by code name, in file order, from "Configs/DailyGiftConfigs".
    static eng::OrderedMap<std::string, DailyGiftConfig> DailyGiftConfigs;
    /// Offer groups (the game reads "Offers"), from "Configs/CashShop".
    static eng::OrderedMap<std::string, OfferConfigs> CashShopConfig;
    /// Home building theme per campaign progress value, from "Configs/LevelThemeNames".
    static std::vector<std::string> LevelThemeNames;
    /// True once everything was read.
    static bool loaded;
    /// The count from which a count is shown as infinite.
    static constexpr int64_t UnlimitBound = 1'000'000'000;

    /// The supported language names; the first one is the default.
    static const std::vector<std::string> supportLangues;
    /// The chosen language name.
    static std::string language;

    /// Reads every configuration asset, then the localisation tables, then the language.
    static void ReadConfigs();
    /// Every record, `loaded` and `language` back to their defaults (nothing read).
    static void ResetForTests();

    /// Loads the main table, then merges the clue table.
    static void ResouceLoadLocalize();
    /// Applies the saved (or the device's) language to the tables.
    static void InitLanguage();
    /// The saved choice, else the device's language, when supported; else the first supported one.
    static std::string GetDefautLangue();
    /// Stores a supported language, resets the tables and restarts the game to apply it.
    static void SetLanguage(const std::string& name);
    /// Restarts the game so that every text is drawn again in the new language. The session
    /// installs it (it lives in a module above this one); until then, or without a session, a
    /// change of language shows from the next start.
    static std::function<void()> restartGame;

    // Lookups.
    /// The materials of a new player.
    static const CardReward& GetStartResources();
    /// The configured time-based values.
    static const std::vector<GiaTriThoiGianConfig>& GetGiaTriThoiGianConfigs();
    /// A copy of the first time-based value named `name`, or none.
    static std::optional<GiaTriThoiGianConfig> GetGiaTriThoiGianConfig(const std::string& name);
    /// The game's store page.
    static std::string GetStoreURL();
    /// A uniformly random entry of the default avatars; empty text when there is none.
    static std::string GetDefaultAvatar();
    /// A uniformly random entry of the default frames; empty text when there is none.
    static std::string GetDefaultFrame();
    /// The preference key of the unlimited-energy pivot: "ThoiGianCheckTheLucUnlimit_" + GID.
    static std::string GetKeyPrefUnlimitTime(int64_t gid);
    /// Days before offer `count` of the no-ads bundle: 0 for a negative count or no list, 3650
    /// at or past the end of the list.
    static int32_t GetDaysShowAdBundle(int32_t count);
    /// Sum of GetDaysShowAdBundle(i) for i = 0..min(count, 30); 0 for a negative count.
    static int32_t GetTotalDayShowAdBundle(int32_t count);
    /// Number of entries of the no-ads bundle's day list.
    static int32_t GetTotalCountShowAdFTE();
    /// The app-open ads' break time of the tuning record.
    static int32_t GetAppOpenAdsBreakTime();
    /// ThoiGianBatCheatVideoQuangCaoInters of the tuning record.
    static float GetThoiGianBatCheatVideoQuangCaoInters();
    /// ThoiGianBatCheatVideoQuangCao of the tuning record.
    static float GetThoiGianBatCheatVideoQuangCao();
    /// Energy granted for one rewarded ad.
    static int32_t AdsTheLucPerWatch();
    /// The four values of the publisher's remote configuration, with their defaults.
    struct RemoteAdValues {
        int32_t InterAdsBreakTime = 60;
        int32_t RewardAdsBreakTime = 15;
        int32_t LevelShowInterAds = 10;
        int32_t LevelShowAppOpenAds = 10;
    };
    /// Reads the remote-configuration values afresh at each call. The ads subsystem installs it
    /// (it lives in a module above this one); until then the getters give the defaults.
    static std::function<RemoteAdValues()> remoteConfig;
    /// Passed level from which interstitials and the banner show (remote configuration).
    static int32_t GetLevelShowInterAds();
    /// Passed level from which app-open ads show (remote configuration).
    static int32_t GetLevelShowAppOpenAds();
    /// Seconds between two interstitials (remote configuration).
    static int32_t GetInterAdsBreakTime();
    /// Seconds from a rewarded ad to the next interstitial (remote configuration).
    static int32_t GetRewardAdsBreakTime();
    /// "VeryHard" for 2, "Hard" for 1, "Normal" for any other tag.
    static std::string GetLevelMode(int32_t tag);

    // Formatting helpers (texts from the localisation tables).
    /// "Infinite" above UnlimitBound when `canInfinite`; with `getShorten` the "NumberSuffixM"
    /// format from 10,000,001 and "NumberSuffixK" from 10,001; else the decimal count.
    static std::string GetResourceCountString(int64_t count, bool canInfinite, bool getShorten);
    /// Hours ("ResTimeValueHour") from one hour, else minutes ("ResTimeValueMinute") from one
    /// minute, else whole seconds ("ResTimeValueSecond").
    static std::string GetTimeResourceDisplay(int64_t seconds);
    /// Days and hours above 25 hours, hours and minutes above 61 minutes, else minutes and seconds.
    static std::string GetDisplayTimeSpanShort(eng::TimeSpan span);
    /// The time left until `expireTime` as minutes and seconds, or hours, minutes and seconds
    /// from one hour; empty unless `now` is before `expireTime`.
    static std::string GetTimeRemainStringNoDate(eng::DateTime now, eng::DateTime expireTime);
    /// `name` cut to its first `limit` characters plus ".." when it is longer.
    static std::string GetShortenName(const std::string& name, int32_t limit);
    /// The name a profile shows (the "Player" text when it has none), with its GID when asked
    /// for or when the profile has no name; empty for no profile.
    static std::string GetUserNameFromDisplay(const UserDisplay* display, bool showGID);
    /// True for a name of 3..15 characters after trimming, not reserved (ignoring case), with at
    /// least one letter, digit or underscore.
    static bool ValidateUserName(const std::string& name);

protected:
    void Awake() override;
};
