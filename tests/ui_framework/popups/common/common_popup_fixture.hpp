#pragma once
// A scene for the common popup tests: the popup manager of the popup tests, the common popup
// templates, an English localisation table with the popups' keys, memory preferences, a fresh
// URL record and no popup left over in any class-wide reference.

#include <string>

#include "../popup_fixture.hpp"
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/time.hpp"
#include "player/config/config_manager.hpp"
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
        eng::Prefs::UseMemory();
        eng::Application::ResetForTests();
        Localization::ResetForTests();
        Localization::LoadCSV(
            "KEY,English\n"
            "ok,OK\n"
            "cancel,Cancel\n"
            "TOS_url_tos,https://example.test/terms\n"
            "TOS_url_policy,https://example.test/privacy\n",
            false);
        ConfigManager::OtherConfig.AndroidStore = "https://store.example.test/app";
        RegisterCommonPopupTemplates();
        ForgetInstances();
    }
    void TearDown() override {
        ForgetInstances();
        ConfigManager::OtherConfig.AndroidStore.clear();
        Localization::ResetForTests();
        eng::Application::ResetForTests();
        eng::Prefs::DeleteAll();
        PopupTest::TearDown();
    }
    static void ForgetInstances() {
        PopupMessage::Instance = nullptr;
        PopupConfirm::Instance = nullptr;
        PopupNetworkLoading::Instance = nullptr;
        PopupAdLoading::Instance = nullptr;
        PopupRating::Instance = nullptr;
        PopupToS::instance = nullptr;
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
