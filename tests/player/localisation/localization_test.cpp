/*
 * Checks how tables are loaded and merged, how a key is looked up in the current language, and how
 * the start language is chosen. Localization keeps its dictionary and language in static state, so
 * the tests reset it themselves or through the fixture. Two preferences are involved, spelled
 * differently: Localization saves "Language", while ConfigManager reads and writes "language".
 */
#include "player/localisation/localization.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/service_world.hpp"
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "player/config/config_manager.hpp"
#include "player/config/player_shared_state.hpp"

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so the asset folder and
    // both resets act inside this scope.
    eng::ServiceWorld::Scope world_;  // fresh services: memory preferences, nothing registered
    void SetUp() override {
        eng::Resources::SetAssetFolder("/nonexistent/zg-test-assets");  // only the tables a test registers
        ResetPlayerSharedState();
    }
    void TearDown() override { ResetPlayerSharedState(); }
    // The loader holds its own copy of the text, because it may run after this call has returned.
    static void Table(const std::string& name, std::string text) {
        eng::Resources::RegisterAsset(name, [text] { return std::make_shared<eng::TextAsset>(text); });
    }
};

// Get tries the "Mobile" key first and returns its cell as it is. French therefore gives empty
// text for Hello, neither "Hi" from column 0 nor the plain "Hello". A key with no entry comes back
// unchanged.
TEST_F(LocalizationTest, ColumnZeroFallbackAndTheMobileVariant) {
    Table("Localization",
          "KEY,English,French,German\n"
          "Hello,Hello,,Hallo\n"
          "Hello Mobile,Hi,,Hallo mobil\n"
          "Only,Only\n");
    ConfigManager::ResouceLoadLocalize();
    Localization::setLanguage("French");
    EXPECT_EQ(Localization::language(), "French");
    EXPECT_EQ(Localization::Get("Only"), "Only");        // the slot is missing: column 0
    EXPECT_EQ(Localization::Get("Hello"), "");           // the Mobile variant wins, even empty
    EXPECT_EQ(Localization::Get("Missing.Key"), "Missing.Key");
    EXPECT_EQ(Localization::Get(""), "");
    EXPECT_EQ(eng::Prefs::GetString("Language"), "French");
    Localization::setLanguage("German");
    EXPECT_EQ(Localization::Get("Hello"), "Hallo mobil");
}

// The second argument selects merging. A repeated key is suspicious within a fresh load, but
// replacing texts is the purpose of a merge, so that happens silently. The last value wins in both
// modes.
TEST_F(LocalizationTest, DuplicateKeysWarnOnAFreshLoadOnly) {
    eng::LogCapture log;
    Localization::LoadCSV("KEY,English\nA,first\nA,second\n", false);
    EXPECT_TRUE(log.Contains("Localization key 'A' is already present", eng::LogLevel::Warning));
    EXPECT_EQ(Localization::Get("A"), "second");
    log.Clear();
    Localization::LoadCSV("KEY,English\nA,third\n", true);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
    EXPECT_EQ(Localization::Get("A"), "third");
}

// A row needs a key and at least one cell after it to be stored.
TEST_F(LocalizationTest, RowsWithOnlyAKeyOrAnEmptyKeyAddNothing) {
    Localization::LoadCSV("KEY,English\nlonely\n,orphan\nB,bee\n", false);
    EXPECT_FALSE(Localization::Exists("lonely"));
    EXPECT_FALSE(Localization::Exists(""));
    EXPECT_EQ(Localization::Get("B"), "bee");
}

// Cells are matched by language name and not by position: Vietnamese is the second language of the
// clue table but the third after merging. Existing languages keep their columns and new ones go to
// the end.
TEST_F(LocalizationTest, MergingATableWithOtherLanguagesAddsColumnsPrefilledFromColumnZero) {
    Table("Localization", "KEY,English,French\nPlay,Play,Jouer\n");
    Table("Localization_Clue", "KEY,English,Vietnamese\nClue_L1,\"{\"\"a\"\":1}\",\nPlay,Play!,Choi\n");
    ConfigManager::ResouceLoadLocalize();
    auto langs = *Localization::knownLanguages();
    EXPECT_EQ(langs, (std::vector<std::string>{"English", "French", "Vietnamese"}));
    Localization::setLanguage("French");
    EXPECT_EQ(Localization::Get("Clue_L1"), "{\"a\":1}");  // no French slot: column 0
    Localization::setLanguage("Vietnamese");
    EXPECT_EQ(Localization::Get("Clue_L1"), "{\"a\":1}");  // empty slot: column 0
    EXPECT_EQ(Localization::Get("Play"), "Choi");
    // The start-up order reloads the main table in merge mode, so its texts win.
    ConfigManager::InitLanguage();
    Localization::setLanguage("English");
    EXPECT_EQ(Localization::Get("Play"), "Play");
}

TEST_F(LocalizationTest, UnknownLanguageFallsBackToTheFirstColumnWithAWarning) {
    eng::LogCapture log;
    // Saved before loading, because LoadCSV picks the column from this preference.
    eng::Prefs::SetString("Language", "Klingon");
    Localization::LoadCSV("KEY,English,French\nA,a,b\n", false);
    EXPECT_EQ(Localization::Get("A"), "a");
    EXPECT_TRUE(log.Contains("Language not found: Klingon", eng::LogLevel::Warning));
}

// With no table at all Get returns empty text, not the key, so the two failures can be told apart.
TEST_F(LocalizationTest, NoTableMeansNoTextAndAnError) {
    eng::LogCapture log;
    EXPECT_EQ(Localization::Get("Anything"), "");
    EXPECT_TRUE(log.Contains("No localization data present", eng::LogLevel::Error));
}

// No CSV is loaded here. setLanguage falls back to an asset named after the language, made of key
// = value lines, and unknown keys again return themselves.
TEST_F(LocalizationTest, SingleLanguageFallbackDictionary) {
    Table("German", "Hello = Hallo\nBye = Tschuess\n");
    Localization::setLanguage("German");
    EXPECT_EQ(Localization::Get("Hello"), "Hallo");
    EXPECT_EQ(Localization::Get("Unknown"), "Unknown");
    EXPECT_EQ(eng::Prefs::GetString("Language"), "German");
}

// A header needs at least one language after the key column. LoadCSV returns false before touching
// the old entries, even though a fresh load would replace them.
TEST_F(LocalizationTest, InvalidHeaderLeavesTheDictionaryAsItWas) {
    Localization::LoadCSV("KEY,English\nA,a\n", false);
    EXPECT_FALSE(Localization::LoadCSV("KEYONLY\nB,b\n", false));
    EXPECT_EQ(Localization::Get("A"), "a");
}

// A saved name is final even when it is unsupported: "Klingon" on a French device gives English,
// not French. The device language counts only when nothing is saved.
TEST(ConfigManagerLanguage, DefaultLanguageFromPreferenceOrDevice) {
    eng::ServiceWorld::Scope world;  // the device language set here ends with it
    struct Case {
        const char* saved;  // nullptr: no preference
        const char* device;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "French", "French"},
        {nullptr, "ChineseSimplified", "English"},  // becomes "Chinese", which is not supported
        {nullptr, "Japanese", "English"},
        {"German", "French", "German"},
        {"Klingon", "French", "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        eng::Prefs::UseMemory();
        if (c.saved) eng::Prefs::SetString("language", c.saved);
        eng::Application::SetSystemLanguage(c.device);
        EXPECT_EQ(ConfigManager::GetDefautLangue(), c.expected);
    }
}

TEST(ConfigManagerLanguage, SetLanguageIgnoresUnsupportedNames) {
    eng::ServiceWorld::Scope world;  // memory preferences, ending with the test
    ConfigManager::SetLanguage("Klingon");
    EXPECT_FALSE(eng::Prefs::HasKey("language"));
    // There is no fixture here to reset the static localisation state, so the test does it before
    // and after the call that changes it.
    Localization::ResetForTests();
    ConfigManager::SetLanguage("Spanish");
    EXPECT_EQ(eng::Prefs::GetString("language"), "Spanish");
    Localization::ResetForTests();
}

}  // namespace
