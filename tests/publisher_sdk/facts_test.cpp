// Device and player facts: the device-id chain and its persistence, lower-cased facts, the
// clock's day numbers, and the player facts cached over the data pool.
#include <gtest/gtest.h>

#include <thread>

#include "engine/codec/hash.hpp"
#include "publisher_sdk/core/vtime.hpp"
#include "sdk_test_env.hpp"

namespace {

using namespace Vesmar::VesmarCore;
using Answer = eng::bridges::Answer;
using AdType = VPlayerInfoRepo::AdType;

// Checks device and player facts on their way from a source, through the repo that caches them, to
// a key in the data pool. That state belongs to the whole process, so a test sets its sources
// first and reads facts afterwards; a fact already read may no longer change. Restart() then shows
// which values come back from storage instead of from memory. The VTime test does without the
// fixture, as its functions get their input as arguments.
class SdkFacts : public sdktest::SdkDataTest {
protected:
    // These four strings are also the input of the hash fallback. Changing one changes the hash
    // expected in the device-id test, and the model and GPU are expected again, lower-cased, in
    // the text-fact test.
    void SetUp() override {
        SdkDataTest::SetUp();
        eng::Device::SetModel("Pixel 7");
        eng::Device::SetType("Handheld");
        eng::Device::SetGraphicsDeviceName("Mali-G710");
        eng::Device::SetGraphicsDeviceType("Vulkan");
    }
    // Call this before the id is first read: once an id is stored, new answers no longer change
    // it.
    static void Phone(Answer androidId, Answer advertisingId) {
        eng::bridges::AndroidSetup setup;
        setup.hasActivity = true;
        setup.androidId = std::move(androidId);
        setup.advertisingId = std::move(advertisingId);
        eng::bridges::Android::Install(setup);
    }
    // Saving comes first, so that the new pool can read back what the old one held. Both repos are
    // reset as well, or they would go on answering from their caches and hide a value that was not
    // stored.
    static void Restart() {
        VDataPool::Instance().SaveData();
        VDataPool::ResetForTests();
        VDeviceInfoRepo::ResetForTests();
        VPlayerInfoRepo::ResetForTests();
    }
    VDataPool& Pool() { return VDataPool::Instance(); }
};

TEST_F(SdkFacts, TheDeviceIdComesFromTheFirstValidSource) {
    // The fallback id is the SHA-1 of model, type, graphics device name and graphics device type,
    // joined in that order without a separator.
    const std::string hash = eng::Sha1Hex(eng::AsBytes("Pixel 7HandheldMali-G710Vulkan"));
    struct Case {
        const char* name;
        bool activity;
        Answer androidId;
        Answer advertisingId;
        std::string expected;
    };
    // An empty, unknown or too short android id hands over to the advertising id: "abc" is refused
    // and "abcd" accepted, so four characters are the minimum. A throw does not hand over. When
    // the android id throws, the result is the hash although "ad-0001" would be valid, and the
    // same holds without an activity.
    const Case cases[] = {
        {"android id", true, Answer::Value("a1b2c3d4"), Answer::Value("ad-0001"), "a1b2c3d4"},
        {"unknown android id", true, Answer::Unknown(), Answer::Value("ad-0001"), "ad-0001"},
        {"upper-case unknown", true, Answer::Value("UNKNOWN"), Answer::Value("ad-0001"), "ad-0001"},
        {"three characters", true, Answer::Value("abc"), Answer::Value("ad-0001"), "ad-0001"},
        {"four characters", true, Answer::Value("abcd"), Answer::Value("ad-0001"), "abcd"},
        {"android id throws", true, Answer::Failure("no resolver"), Answer::Value("ad-0001"), hash},
        {"both empty", true, Answer::Empty(), Answer::Unknown(), hash},
        {"advertising id throws", true, Answer::Empty(), Answer::Failure("no services"), hash},
        {"no activity", false, Answer::Value("a1b2c3d4"), Answer::Value("ad-0001"), hash},
    };
    for (const auto& c : cases) {
        eng::bridges::AndroidSetup setup;
        setup.hasActivity = c.activity;
        setup.androidId = c.androidId;
        setup.advertisingId = c.advertisingId;
        eng::bridges::Android::Install(setup);
        // GetDeviceId() walks the chain again on each call. If it returned a remembered id, the
        // rows after the first would all yield "a1b2c3d4".
        EXPECT_EQ(VDeviceInfoRepo::GetDeviceId(), c.expected) << c.name;
    }
    EXPECT_EQ(hash.size(), 40u);
}

// The pool keeps the id in its original case and only the fact is lower-cased, so the two texts
// differ for the same id.
TEST_F(SdkFacts, TheStoredDeviceIdIsReusedWhenTheSourcesChange) {
    Phone(Answer::Value("First-Device-Id"), Answer::Empty());
    EXPECT_EQ(VDeviceInfoRepo::DeviceId(), "first-device-id") << "facts are lower-cased";
    EXPECT_EQ(Pool().GetOrDefault<std::string>("VDeviceInfoRepo_Device_Id", ""), "First-Device-Id");
    Restart();
    // The second id is valid in itself, so only the stored one can explain why the first comes
    // back.
    Phone(Answer::Value("second-device-id"), Answer::Empty());
    VDeviceInfoRepo::Init();
    EXPECT_EQ(VDeviceInfoRepo::DeviceId(), "first-device-id");
}

TEST_F(SdkFacts, TextFactsAreLowerCasedButTheLanguageIsNot) {
    eng::Application::SetIdentifier("Com.Example.Seating");
    eng::Application::SetVersion("1.0.4-RC");
    eng::Application::SetSystemLanguage("Vietnamese");
    eng::Device::SetName("Bob's PIXEL");
    eng::Screen::SetSize(1080, 2400);
    eng::Screen::SetDpi(420.5f);
    VDeviceInfoRepo::Init();
    EXPECT_EQ(VDeviceInfoRepo::PackageName(), "com.example.seating");
    EXPECT_EQ(VDeviceInfoRepo::AppVersion(), "1.0.4-rc");
    EXPECT_EQ(VDeviceInfoRepo::DeviceName(), "bob's pixel");
    EXPECT_EQ(VDeviceInfoRepo::DeviceModel(), "pixel 7");
    EXPECT_EQ(VDeviceInfoRepo::DeviceGpu(), "mali-g710");
    EXPECT_EQ(VDeviceInfoRepo::Platform(), "android");
    EXPECT_EQ(VDeviceInfoRepo::Language(), "Vietnamese");
    EXPECT_EQ(VDeviceInfoRepo::ScreenHeight(), 2400);
    EXPECT_FLOAT_EQ(VDeviceInfoRepo::ScreenDpi(), 420.5f);
    // The setters have to run before the first Init(); a later Init() does not read the device
    // again.
    eng::Device::SetName("changed");
    VDeviceInfoRepo::Init();
    EXPECT_EQ(VDeviceInfoRepo::DeviceName(), "bob's pixel") << "facts are fixed for the process";
}

// A day is 86,400,000 ms, so one millisecond less still divides to 0 and the exact figure gives 1.
TEST(SdkTime, DayNumbersUseIntegerDivisionAndDatesAreInvariant) {
    EXPECT_EQ(VTime::DateSinceEpoch(86'399'999), 0);
    EXPECT_EQ(VTime::DateSinceEpoch(86'400'000), 1);
    EXPECT_EQ(VTime::DateToString(eng::DateTime(2024, 5, 1, 23, 59, 59)), "2024-05-01");
}

// Active days are the difference between two local dates, not elapsed time. From 23:30 on the 29th
// to 07:00 on the 1st is 55.5 hours, only two full days, yet the dates are 3 apart.
TEST_F(SdkFacts, FirstLoginAndActiveDaysCountLocalCalendarDays) {
    // The offset must be in place before the conversion below, which turns 23:30 local into 16:30
    // UTC.
    eng::WallClock::SetZoneOffset(eng::TimeSpan(7, 0, 0));
    // First login at 23:30 local time on 2025-12-29; "now" is the manual clock's 2026-01-01 07:00 local.
    const eng::DateTime firstLocal(2025, 12, 29, 23, 30, 0, 0, eng::DateTimeKind::Local);
    const int64_t firstMillis = firstLocal.ToUniversalTime().ToUnixMilliseconds();
    // Stored before the first read, so that the repo takes this moment as the first login.
    Pool().Save("CREATE_DATE", firstMillis);
    EXPECT_EQ(VPlayerInfoRepo::FirstLogInMillis(), firstMillis);
    EXPECT_EQ(VPlayerInfoRepo::FirstLoginDate(), eng::DateTime(2025, 12, 29));
    EXPECT_EQ(VPlayerInfoRepo::ActiveDays(), 3);
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("Analytic_SDK_Data_Active_Days", -1), 3) << "stored when it was absent";
    VPlayerInfoRepo::SetActiveDays(4);
    EXPECT_EQ(VPlayerInfoRepo::ActiveDays(), 4);
    EXPECT_EQ(VTime::DateSinceEpoch(VTime::CurrentTimeMillis()) - VTime::DateSinceEpoch(firstMillis), 3)
        << "the UTC day numbers say 3 here too (2025-12-29 16:30 UTC to 2026-01-01 00:00 UTC)";
}

// A lower level is ignored in the cache and in the pool alike, so callers may report any passed
// level without comparing it first.
TEST_F(SdkFacts, TheMaxPassedLevelOnlyRises) {
    EXPECT_EQ(VPlayerInfoRepo::MaxPassedLevel(), 0);
    VPlayerInfoRepo::SetMaxPassedLevel(5);
    VPlayerInfoRepo::SetMaxPassedLevel(3);
    EXPECT_EQ(VPlayerInfoRepo::MaxPassedLevel(), 5);
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("Analytic_SDK_Data_Max_Level", 0), 5);
}

TEST_F(SdkFacts, AdCountsRiseInThePoolAndAreCached) {
    EXPECT_EQ(VPlayerInfoRepo::Ad::IncrementAdCount(AdType::Reward), 1);
    EXPECT_EQ(VPlayerInfoRepo::Ad::IncrementAdCount(AdType::Reward), 2);
    EXPECT_EQ(VPlayerInfoRepo::Ad::IncrementAdCount(AdType::Reward), 3);
    EXPECT_EQ(VPlayerInfoRepo::Ad::AdCountOf(AdType::Reward), 3);
    EXPECT_EQ(VPlayerInfoRepo::Ad::KeyOf(AdType::Reward), "Analytic_SDK_Data_Reward_Ad_Count");
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("Analytic_SDK_Data_Reward_Ad_Count", 0), 3);
    EXPECT_EQ(VPlayerInfoRepo::Ad::AdCountOf(AdType::Interstitial), 0);
    EXPECT_TRUE(Pool().HasKey("Analytic_SDK_Data_Interstitial_Ad_Count")) << "a first read stores 0";

    // Text under a key that should hold an integer: the count falls back to 0 and the increment
    // gives 1, with no exception.
    Pool().Save("Analytic_SDK_Data_Banner_Ad_Count", std::string("many"));
    eng::LogCapture quiet;
    EXPECT_EQ(VPlayerInfoRepo::Ad::IncrementAdCount(AdType::Banner), 1) << "an unreadable count starts again";
    // The read gives no value but leaves a null under the key, so HasKey() cannot tell whether a
    // lifetime value is known.
    EXPECT_EQ(VPlayerInfoRepo::Ad::AdLtv(), std::nullopt);
    EXPECT_TRUE(Pool().HasKey("Analytic_SDK_Data_Ad_Ltv")) << "stored as null when absent";
}

// The number of purchases decides, not the sum. EUR totals 5.0 against 3.0 for USD, but both have
// two purchases, and USD was recorded first.
TEST_F(SdkFacts, TheLifetimeValueIsTheCurrencyWithMostPurchasesAndTheFirstOnATie) {
    InAppData none = VPlayerInfoRepo::InApp::InAppLtv();
    EXPECT_EQ(none.isoCurrencyCode, "unknown");
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.total, 0);
    VPlayerInfoRepo::InApp::Update(2.5, "USD");
    VPlayerInfoRepo::InApp::Update(1.0, "EUR");
    VPlayerInfoRepo::InApp::Update(4.0, "EUR");
    VPlayerInfoRepo::InApp::Update(0.5, "USD");
    const InAppData ltv = VPlayerInfoRepo::InApp::InAppLtv();
    EXPECT_EQ(ltv.isoCurrencyCode, "USD");
    EXPECT_EQ(ltv.count, 2);
    EXPECT_DOUBLE_EQ(ltv.total, 3.0);
    EXPECT_DOUBLE_EQ(ltv.max, 2.5);
    Restart();
    EXPECT_EQ(VPlayerInfoRepo::InApp::InAppDataMap().size(), 2u) << "the totals were stored";
    // The order of the currencies has to survive storage too: sorted by code, EUR would come first
    // and win the tie.
    EXPECT_EQ(VPlayerInfoRepo::InApp::InAppLtv().isoCurrencyCode, "USD");
}

TEST_F(SdkFacts, FirstPurchaseFactsAreReadOnlyWhenStoredAndDatesAreKeptInUtc) {
    EXPECT_EQ(VPlayerInfoRepo::InApp::FirstInAppLv(), std::nullopt);
    EXPECT_FALSE(Pool().HasKey("Analytic_SDK_Data_First_In_App_Lv")) << "nothing is stored while absent";
    EXPECT_EQ(VPlayerInfoRepo::InApp::FirstInAppDateStr(), std::nullopt);

    // Must be set before the damaged text is read, because the 12 expected below comes from here
    // and not from the word "twelve".
    VPlayerInfoRepo::SetMaxPassedLevel(12);
    Pool().Save("Analytic_SDK_Data_First_In_App_Lv", std::string("twelve"));
    eng::LogCapture quiet;
    EXPECT_EQ(VPlayerInfoRepo::InApp::FirstInAppLv(), 12) << "an unreadable level is replaced by the max level";

    eng::WallClock::SetZoneOffset(eng::TimeSpan(7, 0, 0));
    // 03:00 on 2 May at +7 hours is 20:00 UTC on 1 May, so the date text shows the day before the
    // local one.
    VPlayerInfoRepo::InApp::SetFirstInAppDate(eng::DateTime(2024, 5, 2, 3, 0, 0, 0, eng::DateTimeKind::Local));
    EXPECT_EQ(VPlayerInfoRepo::InApp::FirstInAppDateStr(), "2024-05-01");
    const auto stored = Pool().GetOrDefault<std::optional<eng::DateTime>>("Analytic_SDK_Data_First_In_App_Day", eng::DateTime());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Kind(), eng::DateTimeKind::Utc);
    EXPECT_EQ(*stored, eng::DateTime(2024, 5, 1, 20, 0, 0));
    VPlayerInfoRepo::InApp::SetFirstInAppDate(std::nullopt);
    EXPECT_EQ(VPlayerInfoRepo::InApp::FirstInAppDate(), std::nullopt);
}

// A repeated key takes the newer value even if its JSON type differs, here 1 and then "one"; other
// keys stay.
TEST_F(SdkFacts, SelfDefinedPropertiesMerge) {
    VPlayerInfoRepo::SelfDefine::AddProperties({{"a", 1}});
    VPlayerInfoRepo::SelfDefine::AddProperties({{"b", 2}, {"a", "one"}});
    Restart();
    const auto stored = VPlayerInfoRepo::SelfDefine::Properties();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at("a"), eng::Json("one"));
    EXPECT_EQ(stored.at("b"), eng::Json(2));
}

// The first read raises the stored number once for the process. If each racing reader raised it,
// ids above 1 would appear.
TEST_F(SdkFacts, TheSessionIdIsFixedOncePerProcessEvenForConcurrentFirstReads) {
    std::vector<int32_t> seen(6);
    std::vector<std::thread> threads;
    // The vector has its full size before the threads start and each writes only its own element,
    // so no lock is needed.
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = VPlayerInfoRepo::SessionId(); });
    for (auto& t : threads) t.join();
    for (int32_t id : seen) EXPECT_EQ(id, 1);
    EXPECT_EQ(VPlayerInfoRepo::SessionId(), 1);
    Restart();
    EXPECT_EQ(VPlayerInfoRepo::SessionId(), 2);
}

TEST_F(SdkFacts, TheAccountIdIsTheStoredOneElseTheDeviceId) {
    Phone(Answer::Value("device-0001"), Answer::Empty());
    EXPECT_EQ(VPlayerInfoRepo::AccountID(), "device-0001");
    // The device id is only a stand-by answer and is not saved under the account key, which
    // therefore still shows whether an account id was stored.
    EXPECT_FALSE(Pool().HasKey("Analytic_SDK_Data_Account_ID_Key"));
    Restart();
    Pool().Save("Analytic_SDK_Data_Account_ID_Key", std::string("acc-9"));
    EXPECT_EQ(VPlayerInfoRepo::AccountID(), "acc-9");
}

}  // namespace
