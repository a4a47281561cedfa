// Utils' vibration switch and feedback, shuffling, the game version, the Android package bridge,
// the device-identity and UI-camera holders.

#include "ui_framework/helpers/utils.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "engine/board2d/camera.hpp"
#include "engine/bridges/android.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/event_data.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/helpers/android_native_bride.hpp"
#include "ui_framework/helpers/social_manager.hpp"
#include "ui_framework/helpers/ui_manager.hpp"
#include "ui_framework/helpers/ui_selectable_vibration.hpp"
#include "ui_framework/helpers/zembra_game_version.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace {

// Puts the framework's static state back before and after each test, so that no test sees a switch
// or instance left by another.
class Helpers : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetUiFrameworkState();
    }
    void TearDown() override {
        // A seed source may hold a reference to a test's local variable, as the counting one does,
        // so it must be removed before another test can call it.
        eng::Rng::SetSeedSource({});
        EngineTest::TearDown();
        ResetUiFrameworkState();
    }
};

// --- Vibration ---

struct VibrationCase {
    const char* name;
    std::optional<int> pref;
    bool mobile;
    std::vector<int> expected;  // after the tap and the pop feedback
};
void PrintTo(const VibrationCase& c, std::ostream* os) { *os << c.name; }

class Vibration : public Helpers, public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(Vibration, FollowsTheSwitchOnMobileOnly) {
    const VibrationCase& c = GetParam();
    if (c.pref) eng::Prefs::SetInt("Vibration", *c.pref);
    eng::Application::SetIsMobilePlatform(c.mobile);
    Utils::LoadVibrationSetting();
    // Support follows the platform alone: it stays true when the switch is off.
    EXPECT_EQ(Utils::IsVibrationSupport(), c.mobile);
    Utils::UISelectableVibration();
    Utils::UISelectableVibration2();
    EXPECT_EQ(eng::Device::Vibrations(), c.expected);
}

// Of these values, a stored 1 or a missing key turns the feedback on; 2 counts as off, just like
// 0. When on, the two calls give 15 and 50 in that order.
INSTANTIATE_TEST_SUITE_P(Settings, Vibration,
                         ::testing::Values(VibrationCase{"MissingMeansOn", std::nullopt, true, {15, 50}},
                                           VibrationCase{"On", 1, true, {15, 50}},
                                           VibrationCase{"Off", 0, true, {}},
                                           VibrationCase{"OtherValueIsOff", 2, true, {}},
                                           VibrationCase{"Desktop", 1, false, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Helpers, VibrationSwitchIsSavedAsOneOrZeroAndTheClickComponentGivesTheTap) {
    Utils::VibrationEnable = false;
    Utils::SaveVibrationSetting();
    // The default of -1 tells a saved 0 apart from a key that was never written.
    EXPECT_EQ(eng::Prefs::GetInt("Vibration", -1), 0);
    Utils::VibrationEnable = true;
    Utils::SaveVibrationSetting();
    EXPECT_EQ(eng::Prefs::GetInt("Vibration", -1), 1);

    eng::Application::SetIsMobilePlatform(true);
    eng::Node* button = eng::Node::Create("Button");
    auto* feedback = button->AddComponent<UISelectableVibration>();
    eng::PointerEventData click(nullptr);
    // The switch is still on from the lines above and the platform is mobile, so both conditions
    // for the tap of 15 hold.
    feedback->OnPointerClick(click);
    EXPECT_EQ(eng::Device::Vibrations(), std::vector<int>{15});
}

// --- Shuffle ---

TEST_F(Helpers, ShuffleIsAPermutationFromAFreshGeneratorEachCall) {
    std::vector<int> empty;
    Utils::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    Utils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> sorted(20);
    std::iota(sorted.begin(), sorted.end(), 0);
    // Each generator starts from 42, so two fresh ones repeat each other, while one shared
    // generator would go on with its sequence and almost surely give b another order.
    eng::Rng::SetSeedSource([] { return 42u; });
    std::vector<int> a = sorted, b = sorted;
    Utils::Shuffle(a);
    Utils::Shuffle(b);
    EXPECT_EQ(a, b);  // the same seed gives the same order: each call makes its own generator
    EXPECT_NE(a, sorted);
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, sorted);
}

TEST_F(Helpers, ShuffleReachesEveryOrderOfThreeEntries) {
    uint32_t seed = 1;
    // Each request hands out the next seed, from 1 up, so the run is varied but repeats exactly.
    eng::Rng::SetSeedSource([&seed] { return seed++; });
    std::vector<std::vector<char>> seen;
    for (int i = 0; i < 200; ++i) {
        std::vector<char> v{'a', 'b', 'c'};
        Utils::Shuffle(v);
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
    }
    // 3! = 6. A shuffle that moved every entry away from its place would reach only two of them,
    // and in 200 tries a fair one has practically no chance to miss an order.
    EXPECT_EQ(seen.size(), 6u);
}

// --- Version ---

TEST_F(Helpers, GameVersionIs104ShownAsV104) {
    EXPECT_EQ(ZembraGameVersion::GetGameVersion(), 104);
    EXPECT_EQ(ZembraGameVersion::GetGameVersionString(), "v1.0.4");
}

// --- Android package bridge ---

eng::bridges::AndroidSetup PhoneWithGame() {
    eng::bridges::AndroidSetup setup;
    setup.hasActivity = true;
    setup.packageName = eng::bridges::Answer::Value("com.studio.puzzle");
    setup.packages["com.studio.puzzle"] = eng::bridges::PackageInfo{"com.studio.puzzle", "1.0.4", 104};
    // The package is known but has no information, a case apart from a package that isn't in the
    // map at all.
    setup.packages["com.studio.blank"] = std::nullopt;
    return setup;
}

TEST_F(Helpers, PackageBridgeReadsTheInstalledPackagesFields) {
    eng::bridges::Android::Install(PhoneWithGame());
    EXPECT_EQ(AndroidNativeBride::GetPackageName(), "com.studio.puzzle");
    EXPECT_EQ(AndroidNativeBride::GetPackageVersionCode("com.studio.puzzle"), "104");
    // The template argument names the type of the field that is read; the result comes back as
    // text in either case, as with the code 104 above.
    EXPECT_EQ(AndroidNativeBride::GetAppInfo<std::string>("com.studio.puzzle", "versionName"), "1.0.4");
}

struct BridgeFailure {
    const char* name;
    bool phone;
    const char* package;
    const char* field;
    bool logged;
};
void PrintTo(const BridgeFailure& c, std::ostream* os) { *os << c.name; }

class PackageBridgeFailure : public Helpers, public ::testing::WithParamInterface<BridgeFailure> {};

TEST_P(PackageBridgeFailure, GivesAnEmptyText) {
    const BridgeFailure& c = GetParam();
    if (c.phone) eng::bridges::Android::Install(PhoneWithGame());
    eng::LogCapture log;
    // The field is asked for as an int32_t in each case, which is why versionName, a text field,
    // fails as a field of another type.
    EXPECT_EQ(AndroidNativeBride::GetAppInfo<int32_t>(c.package, c.field), "");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), c.logged ? 1u : 0u);
}

// Each failure gives an empty text, but missing package information alone isn't logged as an
// error; a lookup on desktop, where no Android setup is installed, is.
INSTANTIATE_TEST_SUITE_P(
    Lookups, PackageBridgeFailure,
    ::testing::Values(BridgeFailure{"NotInstalled", true, "com.other.app", "versionCode", true},
                      BridgeFailure{"MissingField", true, "com.studio.puzzle", "firstInstallTime", true},
                      BridgeFailure{"FieldOfAnotherType", true, "com.studio.puzzle", "versionName", true},
                      BridgeFailure{"NoPackageInformation", true, "com.studio.blank", "versionCode", false},
                      BridgeFailure{"Desktop", false, "com.studio.puzzle", "versionCode", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Helpers, PackageNameIsEmptyWhenTheActivityCannotAnswer) {
    EXPECT_EQ(AndroidNativeBride::GetPackageName(), "");  // desktop: no activity
    // The activity is there this time but its call fails, so the empty name comes with an error in
    // the log.
    eng::bridges::AndroidSetup setup = PhoneWithGame();
    setup.packageName = eng::bridges::Answer::Failure("getPackageName failed");
    eng::bridges::Android::Install(setup);
    eng::LogCapture log;
    EXPECT_EQ(AndroidNativeBride::GetPackageName(), "");
    EXPECT_TRUE(log.Contains("getPackageName failed", eng::LogLevel::Error));
}

// --- Scene holders ---

TEST_F(Helpers, FirstSocialManagerKeepsTheDeviceIdAndLaterOnesDoNothing) {
    // The holder is static, so it is cleared to let the first component made here claim it.
    SocialManager::Instance = nullptr;
    // Must come before AddComponent: the component takes the identifier as it wakes, and no frame
    // passes before the check.
    eng::Device::SetUniqueIdentifier("0123456789abcdef0123456789abcdef");
    eng::Node* first = eng::Node::Create("Social");
    auto* social = first->AddComponent<SocialManager>();
    eng::Node* second = eng::Node::Create("Social2");
    auto* duplicate = second->AddComponent<SocialManager>();
    EXPECT_EQ(SocialManager::Instance.Get(), social);
    EXPECT_TRUE(first->IsPersistent());
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_EQ(social->DeviceID, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(duplicate->DeviceID, "");
    EXPECT_EQ(social->SocialID, "");
    EXPECT_FALSE(social->IsAuthenticated());
}

TEST_F(Helpers, UIManagerConvertsTheFirstTouchThroughTheUICamera) {
    eng::Screen::SetSize(1080, 1920);
    eng::Node* cameraNode = eng::Node::Create("UICamera");
    auto* camera = cameraNode->AddComponent<eng::Camera>();
    // The orthographic size is half the view's height, so the top edge of the 1920 high screen
    // lies at y = 10 and its centre column at x = 0.
    camera->orthographicSize = 10;
    eng::Node* holder = eng::Node::Create("UIManager");
    auto* ui = holder->AddComponent<UIManager>();
    ui->UICamera = camera;
    EXPECT_EQ(UIManager::UIManagerInstance.Get(), ui);
    EXPECT_TRUE(holder->IsPersistent());

    EXPECT_EQ(ui->GetWorldPosition(), eng::Vec2(0, 0));  // no touch
    eng::Input::PressTouch(3, {540, 1920});               // top centre
    Step();
    eng::Vec2 p = ui->GetWorldPosition();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 10, 1e-4);

    // The touch is still held at the top centre, so moving the camera by 5 moves the result's x by
    // the same 5.
    cameraNode->SetLocalPosition({5, 0, -10});
    eng::Vec2 moved = ui->GetWorldPosition(camera);
    EXPECT_NEAR(moved.x, 5, 1e-4);
}

}  // namespace
