#pragma once
// A scene for the resource bar, the reward flight and the reward popups: the session fixture's
// clock, configuration and default record (energy "TheLuc" 5 of 5, Gold 100), a popup manager
// that has started, the common and resource templates, the texts these widgets show, and the bar
// and controller made from their templates.

#include <string>

#include "../../player/session/session_fixture.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/resources.hpp"
#include "player/localisation/localization.hpp"
#include "ui_framework/effects/fly_resource.hpp"
#include "ui_framework/effects/spawn_resource_controller.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/widgets/resource_bar.hpp"
#include "ui_framework/widgets/resource_templates.hpp"

namespace resourcetest {

using sessiontest::kSecond;

class ResourceTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        Localization::LoadCSV(
            "KEY,English\nfullLb,Full\nFullTheLucLb,Energy is full\nUnlockMessage,Opens at level {0}\n"
            "FunctionLevelRequiredLb,Lv {0}\nTapToContinue,Tap\n",
            false);
        eng::Node::Create("Popups")->AddComponent<GamePopupManager>();
        RegisterCommonPopupTemplates();
        RegisterResourceTemplates();
        for (const char* feature : {"ExtraLife", "TreasureClimb", "DailyGift", "Shop", "Profile", "Stories",
                                    "RemoveADS", "Eraser", "Hint", "Winstreak", "BattlePass"})
            ConfigManager::OtherConfig.FeatureLevelRequires[feature] = 1;
        DefaultRecord();
        Step();
    }

    /// The bar, made from its template (enabled, so it has redrawn once).
    ResourceBar* MakeBar() { return eng::Resources::InstantiateTemplate("UI/Common/ResourceBar")->GetComponent<ResourceBar>(); }
    /// The reward-flight controller, made from its template.
    SpawnResourceController* MakeController() {
        return eng::Resources::InstantiateTemplate("UI/Common/SpawnResourceController")
            ->GetComponent<SpawnResourceController>();
    }
    /// The record's energy.
    GTTG& Energy() {
        for (GTTG& value : *Record()->ListGTTGs)
            if (value.Name == "TheLuc") return value;
        ADD_FAILURE() << "no energy";
        return Record()->ListGTTGs->front();
    }
    /// Energy `val` of `max`, its cycle started `secondsAgo` before now.
    void SetEnergy(int32_t val, int32_t max, int64_t secondsAgo) {
        GTTG& energy = Energy();
        energy.Val = val;
        energy.MaxVal = max;
        energy.LastUpdate = eng::DateTime(now - secondsAgo * kSecond);
    }
    /// The "TheLuc" regeneration rate per hour.
    static void SetRegen(int32_t perHour) { ConfigManager::OtherConfig.TimeBasedValues = {{"TheLuc", 5, perHour}}; }
    static std::string TextOf(const eng::Handle<eng::Text>& label) { return label ? label->GetText() : "<none>"; }
    static bool Shown(const eng::Handle<eng::Node>& node) { return node && node->ActiveInHierarchy(); }
};

/// The scene with the bar and the reward-flight controller made and started.
class BarSceneTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        bar = MakeBar();
        controller = MakeController();
        Step();
    }

    ResourceBar* bar = nullptr;
    SpawnResourceController* controller = nullptr;
};

}  // namespace resourcetest
