#pragma once
// Shared set-up of the configuration tests: the configuration and localisation state back at
// their defaults around each test, fresh services (memory preferences, no registered asset),
// and text assets registered by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/service_world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "player/config/config_manager.hpp"
#include "player/config/player_shared_state.hpp"
#include "player/localisation/localization.hpp"

namespace configtest {

/// Registers `text` as the text asset `path`.
inline void TextAsset(const std::string& path, std::string text) {
    eng::Resources::RegisterAsset(path, [text] { return std::make_shared<eng::TextAsset>(text); });
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPlayerSharedState(); }
    void TearDown() override { ResetPlayerSharedState(); }

    eng::ServiceWorld::Scope world_;  // fresh services: memory preferences, nothing registered
};

}  // namespace configtest
