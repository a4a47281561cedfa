/*
 * Checks how ConfigManager loads its configuration and answers lookups from it. One fixture starts
 * the engine and lets a woken component read the shipped assets, whose contents are then checked
 * against each other. The other registers small text assets or fills the static records by hand,
 * to test broken input, bounds and fallbacks. The configuration lives in static members that
 * outlast a test, so both fixtures reset it before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "config_test_support.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/node.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using configtest::ConfigTest;
using configtest::TextAsset;

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Builds on the engine fixture because the test needs a real node to add the component to.
class ConfigManagerWakeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        testsupport::EngineTest::SetUp();
        ResetPlayerSharedState();
    }
    // The engine goes down before the reset, so static state that nodes might touch while being
    // destroyed is cleared as well.
    void TearDown() override {
        testsupport::EngineTest::TearDown();
        ResetPlayerSharedState();
    }
};

// Adding the component is the only trigger here. The test never calls ReadConfigs, so a true
// `loaded` shows that waking does the loading. The rest holds the shipped files to rules that tie
// them together, so an edit to one file that breaks another fails here.
TEST_F(ConfigManagerWakeTest, ShippedAssetsLoadAtWakeWithEverythingTheGameReads) {
    // Must exist before the component is added, or errors logged during loading would be missed.
    eng::LogCapture log;
    auto* manager = eng::Node::Create("Config")->AddComponent<ConfigManager>();
    EXPECT_EQ(ConfigManager::Instance.Get(), manager);
    EXPECT_TRUE(ConfigManager::loaded);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << (log.Texts(eng::LogLevel::Error).empty()
                                                           ? ""
                                                           : log.Texts(eng::LogLevel::Error).front());
    EXPECT_EQ(ConfigManager::language, "English");
    // Get returns the key itself when it has no entry, so a text that differs from the key proves
    // that a table was loaded.
    EXPECT_NE(Localization::Get("ok"), "ok");  // the tables were read too

    const OtherConfig& c = ConfigManager::OtherConfig;
    auto energy = ConfigManager::GetGiaTriThoiGianConfig("TheLuc");
    ASSERT_TRUE(energy);
    EXPECT_EQ(energy->MaxValue, 5);
    // The same 1 to 3600 range outside which ReadConfigs logs an error.
    EXPECT_GE(energy->RegenPerHour, 1);
    EXPECT_LE(energy->RegenPerHour, 3600);

    // The keys go into a vector and not a set, so their order is checked too. Reordering the start
    // resources in the file fails this test, as does adding one.
    std::vector<std::string> start;
    for (const auto& [key, amount] : ConfigManager::GetStartResources()) start.push_back(key);
    EXPECT_EQ(start, (std::vector<std::string>{"Gold", "Hint", "Eraser", "StoryTicket"}));

    std::vector<std::string> features;
    for (const auto& [name, level] : c.FeatureLevelRequires) {
        features.push_back(name);
        EXPECT_GT(level, 0) << name;
    }
    EXPECT_EQ(features, (std::vector<std::string>{"ExtraLife", "TreasureClimb", "DailyGift", "Shop", "Profile",
                                                  "Stories", "RemoveADS", "Eraser", "Hint", "Winstreak",
                                                  "BattlePass"}));

    EXPECT_GT(c.LevelMax, 0);
    // There must be a mode for each level up to LevelMax, and each mode is used as an index into
    // LevelRewards. A new mode therefore needs its reward entry as well.
    EXPECT_GE(c.LevelsMode.size(), static_cast<size_t>(c.LevelMax));
    for (int32_t mode : c.LevelsMode) {
        // The sign is checked before the cast, since a negative mode cast to size_t would turn
        // into a huge number and hide the real value in the failure text.
        ASSERT_GE(mode, 0);
        ASSERT_LT(static_cast<size_t>(mode), c.LevelRewards.size());
    }
    EXPECT_EQ(c.StoryTicketRequires.size(), 2u);
    EXPECT_GT(c.TreasureLevel, 0);
    EXPECT_GT(c.TreasurePlayer, c.TreasureMinPlayer);
    EXPECT_GT(ConfigManager::GetTotalCountShowAdFTE(), 0);
    EXPECT_TRUE(ConfigManager::GetStoreURL().starts_with("https://"));
    for (const CardReward* r : {&c.HintMoreByGold, &c.HintMoreByAd, &c.EraserMoreByGold, &c.EraserMoreByAd,
                                &c.StoryTicketReward, &c.BattlePassPointReward})
        EXPECT_FALSE(r->empty());

    const AvatarConfig& ava = ConfigManager::avaConfig;
    // Defaults are stored by name in one file and defined in the other, so a renamed avatar or
    // frame has to change in both.
    for (const auto& name : c.DefaultAvatar) EXPECT_TRUE(Has(ava.Norm, name)) << name;
    for (const auto& name : c.DefaultFrame) EXPECT_TRUE(Has(ava.NormFrames, name)) << name;
    for (const auto& [level, reward] : c.AvaUnlockByLevels) {
        EXPECT_TRUE(level.starts_with("Level_")) << level;
        // The code is the avatar name behind the four characters "AVA_". The prefix test comes
        // first in the condition because substr(4) throws on a code shorter than four characters.
        for (const auto& [code, amount] : reward)
            EXPECT_TRUE(code.starts_with("AVA_") && Has(ava.VIP, code.substr(4))) << code;
    }

    ASSERT_FALSE(ConfigManager::StoryConfigs.empty());
    EXPECT_EQ(ConfigManager::StoryConfigs.begin()->first, "S1");  // file order kept
    // Collects the check-list entries of all stories. insert reports false for an entry already
    // present, so an entry used by two stories, or twice in one, fails.
    std::set<std::string> shortStories;
    for (const auto& [name, story] : ConfigManager::StoryConfigs) {
        EXPECT_EQ(story.StoryName, name);
        EXPECT_FALSE(story.CheckList.empty()) << name;
        for (const auto& s : story.CheckList) EXPECT_TRUE(shortStories.insert(s).second) << s;
    }

    ASSERT_FALSE(ConfigManager::DailyGiftConfigs.empty());
    for (const auto& [code, gift] : ConfigManager::DailyGiftConfigs) {
        EXPECT_EQ(gift.CodeName, code);
        EXPECT_FALSE(gift.Rewards.empty()) << code;
    }

    // Asserted and not just expected, because at() on the next step would throw if the section
    // were absent.
    ASSERT_TRUE(ConfigManager::CashShopConfig.contains("Offers"));
    const auto& offers = ConfigManager::CashShopConfig.at("Offers");
    EXPECT_TRUE(offers.contains("DetectivePack"));
    for (const auto& [name, offer] : offers) EXPECT_FALSE(offer.Content.empty()) << name;

    EXPECT_FALSE(ConfigManager::LevelThemeNames.empty());
}

// Each asset fails in its own way: cut-off JSON, an array where an object belongs, one member of
// the wrong type, and a cash shop that is not registered at all. Loading still finishes and sets
// `loaded`, so callers have to cope with default values.
TEST_F(ConfigTest, MissingOrMalformedAssetsLeaveDefaultsAndAreReported) {
    // With a folder that does not exist, an asset the test leaves out cannot be found on disk and
    // counts as missing.
    eng::Resources::SetAssetFolder("/nonexistent/zg-test-assets");
    TextAsset("Configs/OtherConfig", R"({"LevelMax": 9, )");  // cut short
    TextAsset("Configs/AvatarConfig", R"(["not", "an", "object"])");
    TextAsset("Configs/StoryConfigs", R"({"S1": {"StoryName": "S1", "LevelUnlock": "x", "CheckList": ["a"]}})");
    TextAsset("Localization", "KEY,English\nok,OK\n");
    // Left over on purpose: the list must be empty afterwards, which shows that a rejected file
    // resets the record and does not keep the earlier values.
    ConfigManager::avaConfig.Norm = {"stale"};

    eng::LogCapture log;
    ConfigManager::ReadConfigs();
    EXPECT_TRUE(ConfigManager::loaded);
    // The 9 stood before the point where the text breaks off, yet nothing of it is kept: a file
    // that does not parse is dropped whole.
    EXPECT_EQ(ConfigManager::OtherConfig.LevelMax, 0);
    EXPECT_TRUE(ConfigManager::avaConfig.Norm.empty());
    ASSERT_TRUE(ConfigManager::StoryConfigs.contains("S1"));  // a wrong member keeps its default only
    EXPECT_EQ(ConfigManager::StoryConfigs.at("S1").LevelUnlock, 0);
    EXPECT_EQ(ConfigManager::StoryConfigs.at("S1").CheckList, std::vector<std::string>{"a"});
    EXPECT_TRUE(log.Contains("Configs/OtherConfig could not be read", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Configs/AvatarConfig could not be read", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Configs/CashShop is missing", eng::LogLevel::Error));
    // Follows from the rejected OtherConfig, whose default record has no time-based values.
    EXPECT_TRUE(log.Contains("no time-based value \"TheLuc\"", eng::LogLevel::Error));
    EXPECT_EQ(Localization::Get("ok"), "OK");
    EXPECT_FALSE(ConfigManager::GetGiaTriThoiGianConfig("TheLuc"));
    EXPECT_EQ(ConfigManager::GetDefaultAvatar(), "");
}

// Both ends of the range are valid, so 1 and 3600 stay silent while 0 and 3601 are reported. The
// rate is only reported, not corrected: the lookup still returns 0 or -5, and code that divides by
// it must allow for that.
TEST_F(ConfigTest, RefillRatesOutsideOneToThreeThousandSixHundredAreReportedOnce) {
    eng::Resources::SetAssetFolder("/nonexistent/zg-test-assets");
    const struct {
        int rate;
        bool reported;
    } cases[] = {{0, true}, {-5, true}, {3601, true}, {1, false}, {3600, false}, {5, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rate);
        TextAsset("Configs/OtherConfig", R"({"TimeBasedValues":[{"Name":"TheLuc","MaxValue":5,"RegenPerHour":)" +
                                             std::to_string(k.rate) + "}]}");
        // A new capture for each case keeps the lines of one rate out of the count for the next.
        eng::LogCapture log;
        ConfigManager::ReadConfigs();
        const auto lines = log.Texts(eng::LogLevel::Error);
        const auto rateLines = std::count_if(lines.begin(), lines.end(),
                                             [](const std::string& t) { return t.find("per hour") != std::string::npos; });
        EXPECT_EQ(rateLines, k.reported ? 1 : 0);
        EXPECT_FALSE(log.Contains("no time-based value"));
        ASSERT_TRUE(ConfigManager::GetGiaTriThoiGianConfig("TheLuc"));
        EXPECT_EQ(ConfigManager::GetGiaTriThoiGianConfig("TheLuc")->RegenPerHour, k.rate);
    }
}

// List order decides between duplicates: the entry with 5 hides the later one with 9. Names are
// compared with their case, so "theluc" finds nothing.
TEST_F(ConfigTest, TimeBasedValueLookupTakesTheFirstOfItsName) {
    ConfigManager::OtherConfig.TimeBasedValues = {{"Other", 1, 1}, {"TheLuc", 5, 5}, {"TheLuc", 9, 9}};
    auto found = ConfigManager::GetGiaTriThoiGianConfig("TheLuc");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->MaxValue, 5);
    found->MaxValue = 7;  // a copy
    EXPECT_EQ(ConfigManager::OtherConfig.TimeBasedValues[1].MaxValue, 5);
    EXPECT_FALSE(ConfigManager::GetGiaTriThoiGianConfig("theluc"));
}

// Counts are zero-based indexes into {1, 3}, and an index past the end means 3650 days. The total
// adds the days from index 0 through the count, so count 5 gives 1 + 3 + 4 * 3650 = 14604. It
// stops growing at 30, which is why 100 gives the same 4 + 29 * 3650 = 105854. A negative count
// gives 0 for both.
TEST_F(ConfigTest, AdBundleDayTables) {
    ConfigManager::OtherConfig.TimeShowAdBundle = std::vector<int32_t>{1, 3};
    const struct {
        int32_t count;
        int32_t days;
        int32_t total;
    } cases[] = {{-1, 0, 0}, {0, 1, 1}, {1, 3, 4}, {2, 3650, 3654}, {5, 3650, 4 + 4 * 3650},
                 {30, 3650, 4 + 29 * 3650}, {100, 3650, 4 + 29 * 3650}};
    for (const auto& k : cases) {
        EXPECT_EQ(ConfigManager::GetDaysShowAdBundle(k.count), k.days) << k.count;
        EXPECT_EQ(ConfigManager::GetTotalDayShowAdBundle(k.count), k.total) << k.count;
    }
    EXPECT_EQ(ConfigManager::GetTotalCountShowAdFTE(), 2);

    // An empty list and an absent one are different states. Index 0 is already past the end of an
    // empty list and gives 3650, while an absent list turns the days, the total and the count into
    // 0.
    ConfigManager::OtherConfig.TimeShowAdBundle = std::vector<int32_t>{};  // a list with no offers left
    EXPECT_EQ(ConfigManager::GetDaysShowAdBundle(0), 3650);
    ConfigManager::OtherConfig.TimeShowAdBundle.reset();  // no list at all
    EXPECT_EQ(ConfigManager::GetDaysShowAdBundle(0), 0);
    EXPECT_EQ(ConfigManager::GetTotalDayShowAdBundle(3), 0);
    EXPECT_EQ(ConfigManager::GetTotalCountShowAdFTE(), 0);
}

// Only tags 1 and 2 have names of their own; other values, negative ones included, fall back to
// "Normal".
TEST_F(ConfigTest, SmallLookups) {
    for (const auto& [tag, name] : std::vector<std::pair<int, std::string>>{
             {0, "Normal"}, {1, "Hard"}, {2, "VeryHard"}, {3, "Normal"}, {-1, "Normal"}})
        EXPECT_EQ(ConfigManager::GetLevelMode(tag), name) << tag;
    // The id is appended as plain decimal text, 0 included, so different ids get different keys.
    EXPECT_EQ(ConfigManager::GetKeyPrefUnlimitTime(77), "ThoiGianCheckTheLucUnlimit_77");
    EXPECT_EQ(ConfigManager::GetKeyPrefUnlimitTime(0), "ThoiGianCheckTheLucUnlimit_0");
    ConfigManager::OtherConfig.ThoiGianBatCheatVideoQuangCao = 12;
    ConfigManager::OtherConfig.ThoiGianBatCheatVideoQuangCaoInters = 7;
    EXPECT_FLOAT_EQ(ConfigManager::GetThoiGianBatCheatVideoQuangCao(), 12.0f);
    EXPECT_FLOAT_EQ(ConfigManager::GetThoiGianBatCheatVideoQuangCaoInters(), 7.0f);
    // The remote-configuration values give that record's defaults until it is built.
    EXPECT_EQ(ConfigManager::GetLevelShowInterAds(), 10);
    EXPECT_EQ(ConfigManager::GetInterAdsBreakTime(), 60);
}

TEST_F(ConfigTest, RandomAvatarsAndFramesComeFromTheirLists) {
    // A fixed seed makes the draws repeatable. Sixty even draws would miss one of three names with
    // a chance of about 3 * (2/3)^60, far below one in a billion, so the set comparison is also
    // sound for other seeds.
    eng::Random::InitState(1234);
    // Checked before the list is filled: an empty list gives empty text and must not be indexed.
    EXPECT_EQ(ConfigManager::GetDefaultAvatar(), "");
    ConfigManager::OtherConfig.DefaultAvatar = {"a", "b", "c"};
    ConfigManager::OtherConfig.DefaultFrame = {"FR_x"};
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) seen.insert(ConfigManager::GetDefaultAvatar());
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ConfigManager::GetDefaultFrame(), "FR_x");

    // Only one list of each pair is filled. The list is chosen before the entry, so the empty
    // partner list shows up as empty text in about half of the draws, and callers must accept
    // that.
    AvatarConfig ava;
    ava.Norm = {"n1"};
    ava.VIPFrames = {"FR_v"};
    std::set<std::string> avatars;
    std::set<std::string> frames;
    for (int i = 0; i < 60; ++i) {
        avatars.insert(ava.GetRandomAva());
        frames.insert(ava.GetRandomFrame());
    }
    // Each list is picked with even odds; an empty one gives empty text.
    EXPECT_EQ(avatars, (std::set<std::string>{"", "n1"}));
    EXPECT_EQ(frames, (std::set<std::string>{"", "FR_v"}));
}

}  // namespace
