// The feature gate: the one unlock rule, a button's look and its locked press, a feature the
// table does not name, and each button reading its own feature.
#include <gtest/gtest.h>

#include <string>

#include "../../player/session/session_fixture.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "meta/lobby/ui_feature_button.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/common/popup_message.hpp"

namespace {

using Zembra::GUI::PopupMessage;

// These tests check one rule from several sides: a feature is open when the player's level number,
// the record's index plus one, reaches the feature's entry in ConfigManager's table. A test fills
// the table, sets the level through AtLevelIndex, and then asks the static CheckUnlock(feature) or
// builds a button and calls its own CheckUnlock. The latter stores the required level and updates
// the lock groups, label and button, so it must run again after a level change. OnLockClick then
// shows the message that Toast reads.
class FeatureButtonTest : public sessiontest::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The two texts carry {0} for the required level, so the tests can compare whole strings:
        // an entry of 5 gives "Lv 5" on the label.
        Localization::LoadCSV("KEY,English\nUnlockMessage,Opens at level {0}\nFunctionLevelRequiredLb,Lv {0}\n", false);
        eng::Node::Create("Popups")->AddComponent<GamePopupManager>();
        RegisterCommonPopupTemplates();
        DefaultRecord();
        Step();
    }
    // The record must exist here, so this cannot be used once the session's UInfo has been reset.
    void AtLevelIndex(int32_t index) { Record()->Progress->CurLevel = index; }
    /// A button of `feature` with both groups, a label and a button.
    UIFeatureButton* MakeButton(FeatureType feature) {
        // The new button has not been checked yet; its look follows the table only after the test
        // calls CheckUnlock on it.
        eng::Node* node = eng::Node::Create(std::string(FeatureTypeName(feature)));
        auto* gate = node->AddComponent<UIFeatureButton>();
        gate->featureType = feature;
        gate->unlockGroup = node->CreateChild("unlock");
        gate->lockGroup = node->CreateChild("lock");
        gate->levelRequireLb = node->CreateChild("label")->AddComponent<eng::Text>();
        gate->button = node->AddComponent<eng::Button>();
        return gate;
    }
    // The text is empty when no message popup is live, so a missing message fails a comparison
    // instead of dereferencing null.
    static std::string Toast() { return PopupMessage::Instance.Live() ? PopupMessage::Instance->lblMessage->GetText() : ""; }
};

TEST_F(FeatureButtonTest, TheLevelNumberOpensAFeatureFromItsEntry) {
    // The reference points at the live table, so the size check further down would notice an entry
    // added by a lookup.
    auto& table = ConfigManager::OtherConfig.FeatureLevelRequires;
    table = {{"Stories", 3}, {"Shop", 0}};
    struct Case {
        FeatureType feature;
        int32_t levelIndex;
        bool open;
    };
    // Stories needs level 3: index 1 is level 2 and stays closed, index 2 is level 3 and opens. An
    // entry of 0 is open from the start, while Profile has no entry and stays closed even at index
    // 100000.
    for (const Case& c : {Case{FeatureType::Stories, 1, false}, Case{FeatureType::Stories, 2, true},
                          Case{FeatureType::Shop, 0, true}, Case{FeatureType::Profile, 0, false},
                          Case{FeatureType::Profile, 100000, false}}) {
        AtLevelIndex(c.levelIndex);
        EXPECT_EQ(UIFeatureButton::CheckUnlock(c.feature), c.open) << FeatureTypeName(c.feature) << " " << c.levelIndex;
    }
    EXPECT_EQ(table.size(), 2u);  // asking about a missing name never adds it
    // Level 1 is below the 3 that Stories needs but meets the 0 of Shop, so the two checks give
    // different answers.
    Session()->UInfo.reset();     // without a record the player is at level 1
    EXPECT_FALSE(UIFeatureButton::CheckUnlock(FeatureType::Stories));
    EXPECT_TRUE(UIFeatureButton::CheckUnlock(FeatureType::Shop));
}

TEST_F(FeatureButtonTest, ALockedButtonShowsItsLockAndItsPressNamesTheLevel) {
    ConfigManager::OtherConfig.FeatureLevelRequires = {{"Profile", 5}};
    AtLevelIndex(3);  // level 4
    UIFeatureButton* gate = MakeButton(FeatureType::Profile);
    gate->CheckUnlock();
    EXPECT_EQ(gate->levelRequire, 5);
    EXPECT_FALSE(gate->button->Interactable());
    EXPECT_TRUE(gate->lockGroup->ActiveSelf());
    EXPECT_FALSE(gate->unlockGroup->ActiveSelf());
    EXPECT_EQ(gate->levelRequireLb->GetText(), "Lv 5");
    gate->OnLockClick();
    EXPECT_EQ(Toast(), "Opens at level 5");

    AtLevelIndex(4);  // level 5
    // The same button is checked again, which shows that an update also takes the lock away and
    // does not only put it on.
    gate->CheckUnlock();
    EXPECT_TRUE(gate->button->Interactable());
    EXPECT_FALSE(gate->lockGroup->ActiveSelf());
    EXPECT_TRUE(gate->unlockGroup->ActiveSelf());
}

TEST_F(FeatureButtonTest, EachButtonReadsItsOwnFeature) {
    ConfigManager::OtherConfig.FeatureLevelRequires = {{"Profile", 5}, {"Shop", 2}, {"BattlePass", 9}};
    AtLevelIndex(2);  // level 3
    UIFeatureButton* profile = MakeButton(FeatureType::Profile);
    UIFeatureButton* shop = MakeButton(FeatureType::Shop);
    UIFeatureButton* pass = MakeButton(FeatureType::BattlePass);
    // All three buttons exist before the first check, so a required level shared between them
    // would show up as equal values below.
    for (UIFeatureButton* gate : {profile, shop, pass}) gate->CheckUnlock();
    EXPECT_EQ(profile->levelRequire, 5);
    EXPECT_EQ(shop->levelRequire, 2);
    EXPECT_EQ(pass->levelRequire, 9);
    EXPECT_FALSE(profile->button->Interactable());
    EXPECT_TRUE(shop->button->Interactable());
    // Despite its name, this key holds the name of the button's own feature.
    EXPECT_EQ(*shop->BattlePassKey, "Shop");
}

TEST_F(FeatureButtonTest, AFeatureTheTableDoesNotNameStaysLockedAndIsReportedOnce) {
    ConfigManager::OtherConfig.FeatureLevelRequires = {{"Shop", 1}};
    AtLevelIndex(500);
    UIFeatureButton* gate = MakeButton(FeatureType::Winstreak);
    // The marker text shows whether CheckUnlock writes to the label; with no entry there is no
    // level to print, so it must stay.
    gate->levelRequireLb->SetText("untouched");
    eng::LogCapture log;
    // Two checks in a row must leave a single error in the log, so repeated updates do not flood
    // it.
    gate->CheckUnlock();
    gate->CheckUnlock();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_FALSE(gate->button->Interactable());
    EXPECT_TRUE(gate->lockGroup->ActiveSelf());
    EXPECT_EQ(gate->levelRequireLb->GetText(), "untouched");
    // A press on this locked button opens no message, because there is no required level to name.
    gate->OnLockClick();
    EXPECT_FALSE(PopupMessage::Instance.Live());
}

}  // namespace
