#pragma once
// A scene for the common popup tests: the popup manager of the popup tests, the common popup
// templates, an English localisation table with the popups' keys and the store URL. The engine
// gives fresh memory preferences and URL record; the popups' class-wide references read as
// absent once the previous test's popups are gone.

#include <string>

#include "../popup_fixture.hpp"
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/time.hpp"
#include "player/config/config_manager.hpp"
#include "player/config/player_shared_state.hpp"
#include "player/localisation/localization.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/common/popup_ad_loading.hpp"
#include "ui_framework/popups/common/popup_confirm.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/popups/common/popup_network_loading.hpp"
#include "ui_framework/popups/common/popup_rating.hpp"
#include "ui_framework/popups/common/popup_tos.hpp"

namespace commonpopuptest {

using namespace Zembra::GUI;

class CommonPopupTest : public popuptest::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        ResetPlayerSharedState();
        Localization::LoadCSV(
            "KEY,English\n"
            "ok,OK\n"
            "cancel,Cancel\n"
            "TOS_url_tos,https://example.test/terms\n"
            "TOS_url_policy,https://example.test/privacy\n",
            false);
        ConfigManager::OtherConfig.AndroidStore = "https://store.example.test/app";
        RegisterCommonPopupTemplates();
    }
    void TearDown() override {
        PopupTest::TearDown();
        ResetPlayerSharedState();
    }

    /// The popup behind a class-wide reference, checked to exist.
    template <class T>
    static T* Existing(const eng::Handle<T>& reference) {
        EXPECT_NE(reference.Get(), nullptr);
        return reference.Get();
    }
    /// Frames of 1/60 s real time covering `seconds`.
    void RunFor(double seconds) { Steps(static_cast<int>(seconds * 60 + 0.5)); }
    /// Number of popup objects under the manager (closing ones included, until destroyed).
    size_t PopupObjects() const { return managerNode->ChildCount(); }
    /// True when the popup is listed as open.
    static bool Listed(const GamePopupBase* popup) {
        for (const auto& p : GamePopupManager::popups)
            if (p.Get() == popup) return true;
        return false;
    }
};

}  // namespace commonpopuptest
