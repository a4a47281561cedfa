// Update popup: the version comparison, the forced and optional popups after the start-up, the
// language table, and the store address the update button opens.
#include <gtest/gtest.h>

#include "engine/scene/resources.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "publisher_sdk/update_popup/core_popup_force_update.hpp"
#include "publisher_sdk/update_popup/force_update_config.hpp"
#include "publisher_sdk/update_popup/vesmar_popup_force_update.hpp"
#include "sdk_test_env.hpp"

namespace {

using namespace Vesmar::VesmarCore;

// The result is 1, 0 or -1 for first against second, but -1 also stands for input that cannot be
// read. Callers cannot tell "older" from "unreadable", and even "x" against itself gives -1.
TEST(SdkCompareVersion, TheVersionTable) {
    struct Case {
        const char* first;
        const char* second;
        int32_t expected;
    };
    // Parts are compared as numbers, so 1.10 is above 1.9, and only as far as both versions have
    // them, so 1.2 equals 1.2.5. Spaces and a plus sign around a part are accepted. An empty part,
    // a suffix such as "-beta" and a number too large for 32 signed bits make the input
    // unreadable.
    const Case cases[] = {
        {"1.5", "1.4.0", 1},      {"1.4", "1.4.0", 0},       {"1.4.1", "1.4.0", 1},  {"1.4.0-beta", "1.4.0", -1},
        {"", "1.4.0", -1},        {"1.2", "1.2.5", 0},       {" 2 . +3", "2.3", 0},  {"1.10", "1.9", 1},
        {"1.4.0", "1.5", -1},     {"-1", "0", -1},           {"x", "x", -1},         {"2147483648", "1", -1},
        {nullptr, "1.0", -1},     {"1.0", nullptr, -1},      {"1..2", "1.0.2", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CorePopupForceUpdate::CompareVersion(c.first, c.second), c.expected)
            << (c.first ? c.first : "null") << " vs " << (c.second ? c.second : "null");
}

class SdkUpdatePopup : public sdktest::SdkDataTest {
protected:
    void SetUp() override {
        SdkDataTest::SetUp();
        eng::Resources::SetAssetFolder(ZG_TEST_ASSET_DIR);
        eng::Application::SetIdentifier("com.example.seating");
        // The installed version that the minimum and target versions in the tests are measured
        // against.
        eng::Application::SetVersion("1.4.0");
        VGameObj::Instance();
        // Has to happen before VesmarMain::Init(), because the popup check is run by the
        // start-up's completion event.
        CorePopupForceUpdate::Init();
    }
    // Takes the text of a JSON object, wraps it as a server reply and saves it where the SDK reads
    // its settings. It must be called before StartUp() for the check to see the values.
    void Configure(const std::string& configs) {
        auto reply = eng::FromJsonText<ConfigResponse>(R"({"configs":)" + configs + "}", JsonUtil::Settings());
        ASSERT_TRUE(reply);
        VConfigRepo::Save(*reply);
    }
    // The start-up succeeds (no steps) and a few frames pass; the popup, if one was shown.
    VesmarPopupForceUpdate* StartUp() {
        VesmarMain::Init();
        EXPECT_TRUE(VesmarMain::InitComplete());
        Steps(5);
        // The popup is looked up by its template name, so null means that none was shown.
        eng::Node* node = engine().FindNode(VesmarPopupForceUpdate::kTemplate);
        return node ? node->GetComponent<VesmarPopupForceUpdate>() : nullptr;
    }
    // A group that is missing counts as not shown, so a false result alone does not prove that the
    // group exists.
    static bool Shown(const eng::Handle<eng::Node>& group) { return group.Get() && group.Get()->ActiveSelf(); }
};

TEST_F(SdkUpdatePopup, BelowTheMinimumThePopupIsForcedAndCannotBeClosed) {
    // 1.4.0 is below both versions, and the minimum wins: only the OK group shows, without a way
    // to cancel.
    Configure(R"({"v_core_popupUpdate_minVersion_android":"1.5","v_core_popupUpdate_targetVersion_android":"1.6"})");
    auto* popup = StartUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown(popup->groupOkCancel));
    EXPECT_TRUE(Shown(popup->groupOk));
    popup->ButtonCancel();
    EXPECT_TRUE(popup->GetNode()->ActiveSelf()) << "the forced popup stays";
    EXPECT_TRUE(popup->GetNode()->IsPersistent());
    auto* canvas = popup->GetNode()->GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_EQ(canvas->SortingOrder(), 32767) << "above every other canvas";
    popup->ButtonUpdate();
    // No store address is configured here, so the link is built from the application identifier.
    EXPECT_EQ(eng::Application::OpenedUrls(), (std::vector<std::string>{"market://details?id=com.example.seating"}));
    EXPECT_TRUE(popup->GetNode()->ActiveSelf());
    EXPECT_EQ(popup->textTitle.Get()->GetText(), "A new version is available");
}

TEST_F(SdkUpdatePopup, BelowTheTargetThePopupMayBeCancelledInTheDevicesLanguage) {
    // Set before the start-up, because the popup's texts are already chosen when StartUp()
    // returns.
    eng::Application::SetSystemLanguage("Vietnamese");
    // There is no minimum, and 1.4.0 is below 1.4.1, so the update is offered but not forced.
    Configure(R"({"v_core_popupUpdate_targetVersion_android":"1.4.1",
                  "v_core_popupUpdate_url_store_android":"https://store.example/app"})");
    auto* popup = StartUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->groupOkCancel));
    EXPECT_FALSE(Shown(popup->groupOk));
    EXPECT_EQ(popup->textTitle.Get()->GetText(), "Đã có phiên bản mới");
    EXPECT_EQ(popup->textUpdate1.Get()->GetText(), "Cập nhật");
    popup->ButtonUpdate();
    EXPECT_EQ(eng::Application::OpenedUrls(), (std::vector<std::string>{"https://store.example/app"}));
    popup->ButtonCancel();
    EXPECT_FALSE(popup->GetNode()->ActiveSelf());
}

TEST_F(SdkUpdatePopup, NoPopupWhenTheVersionsDoNotAskForOne) {
    // Three ways to get no popup: a minimum that equals 1.4.0 as far as it goes, a target that
    // cannot be read as a version, and no settings at all.
    for (const char* configs : {R"({"v_core_popupUpdate_minVersion_android":"1.4"})",
                                R"({"v_core_popupUpdate_targetVersion_android":"1.4.0-beta"})", R"({})"}) {
        Configure(configs);
        // Settings read in the case before would otherwise still answer from the cache.
        VesmarConfig::Cache().Clear();
        CorePopupForceUpdate::ResetForTests();
        CorePopupForceUpdate::Init();
        // A completed start-up does not raise its event again, so it is reset to let StartUp() run
        // once more in each case.
        VesmarMain::ResetForTests();
        VesmarMain::OnInitComplete.Add(&CorePopupForceUpdate::OnInitComplete);
        // Removes the check left by the previous case, so that finding one at the end proves it
        // was added in this case.
        if (eng::Node* host = engine().FindNode(VGameObj::kHostName))
            if (auto* check = host->GetComponent<CorePopupForceUpdate>()) eng::DestroyImmediate(check);
        EXPECT_EQ(StartUp(), nullptr) << configs;
        EXPECT_NE(VGameObj::Instance()->GetNode()->GetComponent<CorePopupForceUpdate>(), nullptr) << "the check ran";
    }
}

TEST_F(SdkUpdatePopup, AStoreAddressOfAnotherSchemeOpensTheAppsStorePage) {
    eng::LogCapture quiet;
    // Plain http is refused like the script and file addresses. The configured https address in
    // the test above and the market address below are used as they are.
    for (const char* url : {"javascript:alert(1)", "http://store.example/app", "file:///etc/passwd"}) {
        Configure(std::string(R"({"v_core_popupUpdate_url_store_android":")") + url + "\"}");
        VesmarConfig::Cache().Clear();
        EXPECT_EQ(VesmarPopupForceUpdate::StoreUrl(), "market://details?id=com.example.seating") << url;
    }
    Configure(R"({"v_core_popupUpdate_url_store_android":"market://details?id=other"})");
    VesmarConfig::Cache().Clear();
    EXPECT_EQ(VesmarPopupForceUpdate::StoreUrl(), "market://details?id=other");
}

}  // namespace
