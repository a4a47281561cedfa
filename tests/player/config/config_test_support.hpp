#pragma once
// Shared set-up of the configuration tests: the configuration and localisation state back at
// their defaults around each test, memory preferences, and text assets registered by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"

namespace configtest {

/// Every static of ConfigManager back at its default.
inline void ResetConfigManager() {
    ConfigManager::OtherConfig = {};
    ConfigManager::avaConfig = {};
    ConfigManager::StoryConfigs = {};
    ConfigManager::DailyGiftConfigs = {};
    ConfigManager::CashShopConfig = {};
    ConfigManager::LevelThemeNames = {};
    ConfigManager::loaded = false;
    ConfigManager::language.clear();
}

/// Registers `text` as the text asset `path`.
inline void TextAsset(const std::string& path, std::string text) {
    eng::Resources::RegisterAsset(path, [text] { return std::make_shared<eng::TextAsset>(text); });
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Prefs::UseMemory();
        eng::Resources::ResetForTests();
        Localization::ResetForTests();
        ResetConfigManager();
    }
    void TearDown() override {
        ResetConfigManager();
        Localization::ResetForTests();
        eng::Resources::ResetForTests();
        eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
    }
};

}  // namespace configtest
