#include "engine/bridges/android.hpp"

#include <gtest/gtest.h>

#include "engine/core/service_world.hpp"

namespace {

using eng::bridges::Activity;
using eng::bridges::AdvertisingIdClient;
using eng::bridges::Android;
using eng::bridges::AndroidSetup;
using eng::bridges::Answer;
using eng::bridges::BridgeError;
using eng::bridges::PackageInfo;
using eng::bridges::SecureSettings;

class AndroidBridge : public ::testing::Test {
protected:
    eng::ServiceWorld::Scope world_;  // the setup a test installs ends with it

    // Setups start from here because CurrentActivity throws unless the installed setup has an
    // activity.
    static AndroidSetup WithActivity() {
        AndroidSetup s;
        s.hasActivity = true;
        return s;
    }
};

TEST_F(AndroidBridge, DesktopDefaultHasNoActivity) {
    EXPECT_THROW(Android::CurrentActivity(), BridgeError);
    Android::Install(WithActivity());
    EXPECT_NO_THROW(Android::CurrentActivity());
    Android::Reset();
    EXPECT_THROW(Android::CurrentActivity(), BridgeError);
}

TEST_F(AndroidBridge, PackageInformationLookups) {
    AndroidSetup s = WithActivity();
    s.packageName = Answer::Value("com.studio.puzzle");
    s.packages["com.studio.puzzle"] = PackageInfo{"com.studio.puzzle", "1.0.4", 104};
    // A key with no info behind it makes the lookup return nothing, while a name that isn't in the
    // map throws. The last two checks of this test keep the two cases apart.
    s.packages["com.studio.nullinfo"] = std::nullopt;
    Android::Install(s);

    Activity activity = Android::CurrentActivity();
    EXPECT_EQ(activity.GetPackageName(), "com.studio.puzzle");

    auto pm = activity.GetPackageManager();
    auto info = pm.GetPackageInfo("com.studio.puzzle", 0);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->GetField<std::string>("versionName"), "1.0.4");
    EXPECT_EQ(info->GetField<int32_t>("versionCode"), 104);
    EXPECT_EQ(info->GetField<std::string>("packageName"), "com.studio.puzzle");
    // A field read with the wrong type or a name that does not exist fails like a JNI field lookup.
    EXPECT_THROW(info->GetField<int32_t>("versionName"), BridgeError);
    EXPECT_THROW(info->GetField<std::string>("versionCode"), BridgeError);
    EXPECT_THROW(info->GetField<std::string>("nope"), BridgeError);

    EXPECT_FALSE(pm.GetPackageInfo("com.studio.nullinfo", 0).has_value());
    EXPECT_THROW(pm.GetPackageInfo("com.not.installed", 0), BridgeError);
}

// One scripted answer and the text that both identifier lookups must make of it.
struct IdCase {
    const char* label;
    Answer answer;
    const char* expected;  // nullptr: the lookup throws
};

// GoogleTest finds this overload through the argument's namespace and prints the label in place of
// the struct's raw bytes.
void PrintTo(const IdCase& c, std::ostream* os) { *os << c.label; }

class AndroidBridgeIds : public AndroidBridge, public ::testing::WithParamInterface<IdCase> {};

TEST_P(AndroidBridgeIds, SecureSettingAndAdvertisingIdFollowTheirAnswers) {
    const IdCase& c = GetParam();
    AndroidSetup s = WithActivity();
    s.androidId = c.answer;
    s.advertisingId = c.answer;
    Android::Install(s);
    Activity activity = Android::CurrentActivity();
    auto resolver = activity.GetContentResolver();

    // Unknown and Empty are successful answers that read as the text unknown and as an empty
    // string. Failure is the one case of the four that throws.
    if (c.expected == nullptr) {
        EXPECT_THROW(SecureSettings::GetString(resolver, SecureSettings::kAndroidId), BridgeError);
        EXPECT_THROW(AdvertisingIdClient::GetAdvertisingIdInfo(activity), BridgeError);
    } else {
        EXPECT_EQ(SecureSettings::GetString(resolver, "android_id"), c.expected);
        EXPECT_EQ(AdvertisingIdClient::GetAdvertisingIdInfo(activity).GetId(), c.expected);
    }
    // Other secure settings read as empty whatever the scripted identifier is.
    EXPECT_EQ(SecureSettings::GetString(resolver, "bluetooth_name"), "");
}

// The last argument builds the test names from the labels, so labels must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, AndroidBridgeIds,
                         ::testing::Values(IdCase{"Value", Answer::Value("9774d56d682e549c"), "9774d56d682e549c"},
                                           IdCase{"Unknown", Answer::Unknown(), "unknown"},
                                           IdCase{"Empty", Answer::Empty(), ""},
                                           IdCase{"Failure", Answer::Failure("no services library"), nullptr}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(AndroidBridge, FailureCarriesItsMessageAndFailingPackageNameThrows) {
    AndroidSetup s = WithActivity();
    s.packageName = Answer::Failure("activity is finishing");
    Android::Install(s);
    // CurrentActivity itself succeeds with this setup; the scripted failure surfaces in
    // GetPackageName. FAIL is reached when nothing was thrown, which would otherwise pass
    // unnoticed.
    try {
        Android::CurrentActivity().GetPackageName();
        FAIL() << "expected a bridge error";
    } catch (const BridgeError& e) {
        EXPECT_STREQ(e.what(), "activity is finishing");
    }
}

TEST_F(AndroidBridge, ActivityKeepsTheSetupItWasFoundWith) {
    AndroidSetup s = WithActivity();
    s.androidId = Answer::Value("first-device-id");
    Android::Install(s);
    Activity activity = Android::CurrentActivity();

    // Installing a changed setup must not reach the activity found earlier: it goes on answering
    // first-device-id, while an activity fetched now answers with the second one.
    s.androidId = Answer::Value("second-device-id");
    Android::Install(s);
    EXPECT_EQ(SecureSettings::GetString(activity.GetContentResolver(), "android_id"), "first-device-id");
    EXPECT_EQ(SecureSettings::GetString(Android::CurrentActivity().GetContentResolver(), "android_id"),
              "second-device-id");

    Android::Reset();
    // After Reset a new CurrentActivity call would throw, yet the activity already in hand still
    // answers.
    EXPECT_EQ(SecureSettings::GetString(activity.GetContentResolver(), "android_id"), "first-device-id");
}

}  // namespace
