// The tables shipped in assets/ load and carry every supported language as a column.

#include <gtest/gtest.h>

#include "engine/core/service_world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "player/config/config_manager.hpp"
#include "player/config/player_shared_state.hpp"
#include "player/localisation/byte_reader.hpp"
#include "player/localisation/localization.hpp"

namespace {

TEST(ShippedTables, BothTablesLoadWithEverySupportedLanguage) {
    eng::ServiceWorld::Scope world;  // fresh services: memory preferences, nothing registered
    eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
    ResetPlayerSharedState();
    for (const char* table : {"Localization", "Localization_Clue"}) {
        SCOPED_TRACE(table);
        auto text = eng::Resources::LoadText(table);
        ASSERT_TRUE(text);
        Localization::ResetForTests();
        ASSERT_TRUE(Localization::LoadCSV(*text, false));
        EXPECT_EQ(*Localization::knownLanguages(), ConfigManager::supportLangues);
        // Every row has its key and one cell per language: a stray comma would shift the columns.
        ByteReader reader(*text);
        while (BetterList<std::string>* row = reader.ReadCSV()) {
            ASSERT_GT(row->size, 0);
            EXPECT_EQ(row->size, 9) << "row " << (*row)[0];
        }
    }
    Localization::ResetForTests();
    ConfigManager::ResouceLoadLocalize();
    Localization::setLanguage("German");
    EXPECT_EQ(Localization::Get("Notice"), "Hinweis");
    ResetPlayerSharedState();
}

}  // namespace
