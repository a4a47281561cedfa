// The tables shipped in assets/ load and carry every supported language as a column.

#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"

namespace {

TEST(ShippedTables, BothTablesLoadWithEverySupportedLanguage) {
    eng::Prefs::UseMemory();
    eng::Resources::ResetForTests();
    eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
    Localization::ResetForTests();
    for (const char* table : {"Localization", "Localization_Clue"}) {
        SCOPED_TRACE(table);
        auto text = eng::Resources::LoadText(table);
        ASSERT_TRUE(text);
        Localization::ResetForTests();
        ASSERT_TRUE(Localization::LoadCSV(*text, false));
        EXPECT_EQ(*Localization::knownLanguages(), ConfigManager::supportLangues);
    }
    Localization::ResetForTests();
    ConfigManager::ResouceLoadLocalize();
    Localization::setLanguage("German");
    EXPECT_EQ(Localization::Get("Notice"), "Hinweis");
    Localization::ResetForTests();
}

}  // namespace
