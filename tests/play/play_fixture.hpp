#pragma once
// A headless scene for the puzzle's tests: a fresh engine on a manual clock, the shipped assets,
// a session whose record sits at a chosen campaign level, a level loader with its level root, and
// the play subsystem's class-wide state reset around each test.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "play/flow/game_manager.hpp"
#include "play/play_state.hpp"
#include "play/puzzle/level_asset.hpp"
#include "play/puzzle/level_control.hpp"
#include "player/config/config_manager.hpp"
#include "player/config/player_shared_state.hpp"
#include "player/localisation/localization.hpp"
#include "player/model/user_info.hpp"
#include "player/session/game_client.hpp"
#include "player/session/player_state.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace playtest {

class PlayTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetAll();
        eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
        LevelAsset::InstallProvider();
        ConfigManager::ResouceLoadLocalize();
        scene_ = eng::Node::Create("Scene");
        client_ = scene_->CreateChild("GameClient")->AddComponent<GameClient>();
        client_->UInfo = std::make_shared<UserInfo>();
        client_->UInfo->Progress = std::make_shared<ProgressData>();
        manager_ = scene_->CreateChild("GameManager")->AddComponent<GameManager>();
        manager_->levelRoot = scene_->CreateChild("LevelRoot");
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetAll();
    }
    static void ResetAll() {
        ResetPlayState();
        ResetPlayerState();
        ResetUiFrameworkState();
    }

    /// Sets the record to level number `n` and instantiates "Level/L{n}" under the level root.
    LevelControl* LoadLevel(int n) {
        client_->UInfo->Progress->CurLevel = n - 1;
        eng::Node* level = eng::Resources::InstantiateTemplate("Level/L" + std::to_string(n), manager_->LevelRoot());
        return level ? level->GetComponent<LevelControl>() : nullptr;
    }

    /// Sets the player's count of material `name` to `n` (made when missing).
    void Hold(const std::string& name, int64_t n) {
        if (!client_->UInfo->ListMaterials) client_->UInfo->ListMaterials = std::make_shared<std::vector<MaterialData>>();
        for (MaterialData& m : *client_->UInfo->ListMaterials)
            if (m.Name == name) return void(m.Num = n);
        MaterialData m;
        m.Name = name;
        m.Num = n;
        client_->UInfo->ListMaterials->push_back(m);
    }
    int64_t Held(const std::string& name) const {
        if (!client_->UInfo->ListMaterials) return 0;
        for (const MaterialData& m : *client_->UInfo->ListMaterials)
            if (m.Name == name) return m.Num;
        return 0;
    }

    eng::Node* scene_ = nullptr;
    GameClient* client_ = nullptr;
    GameManager* manager_ = nullptr;
};

}  // namespace playtest
