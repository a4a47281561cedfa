// The game's remote-configuration record as ConfigManager's getters read it.

#include "ads_analytics/analytics/vesmar_game_remote_config.hpp"

#include <gtest/gtest.h>

#include "player/config/config_manager.hpp"
#include "sdk_test_env.hpp"

namespace {

using Vesmar::VesmarCore::ConfigResponse;
using Vesmar::VesmarCore::VConfigRepo;
using Vesmar::VesmarCore::VesmarConfig;

// Saves a configuration reply in the publisher's repository and reads it back through four
// ConfigManager getters, which reach it by the hook that SetUp installs. Getters returns the
// values in a fixed order, so the expected lists are read by position. The hook is static state
// that outlives a test, so TearDown clears it.
class RemoteConfigTest : public sdktest::SdkDataTest {
protected:
    void SetUp() override {
        SdkDataTest::SetUp();
        VesmarGameRemoteConfig::InstallConfigHook();
    }
    void TearDown() override {
        ConfigManager::remoteConfig = nullptr;
        SdkDataTest::TearDown();
    }
    static void Store(const char* configs) {
        ConfigResponse reply;
        reply.configs = eng::FromJsonText<ConfigResponse::ValueMap>(configs);
        // A fatal assertion here returns from Store, not from the test that called it.
        ASSERT_TRUE(reply.configs);
        VConfigRepo::Save(reply);
        VesmarConfig::Cache().Clear();  // as a new download does
    }
    static std::vector<int32_t> Getters() {
        return {ConfigManager::GetInterAdsBreakTime(), ConfigManager::GetRewardAdsBreakTime(),
                ConfigManager::GetLevelShowInterAds(), ConfigManager::GetLevelShowAppOpenAds()};
    }
};

TEST_F(RemoteConfigTest, TheGettersReadTheRecordWithItsDefaults) {
    EXPECT_EQ(Getters(), (std::vector<int32_t>{60, 15, 10, 10})) << "no remote configuration";

    // "45" becomes 45, the lower-case key still sets the third value to 12, and the two absent
    // keys keep 15 and 10.
    Store(R"({"InterAdsBreakTime":"45","levelshowinterads":12,"Other":"x"})");
    EXPECT_EQ(Getters(), (std::vector<int32_t>{45, 15, 12, 10})) << "exact, else ignoring case; text to int";

    // The 30 is valid, yet the first getter gives 60, because "soon" cannot become an int.
    Store(R"({"InterAdsBreakTime":30,"RewardAdsBreakTime":"soon"})");
    eng::LogCapture log;
    EXPECT_EQ(Getters(), (std::vector<int32_t>{60, 15, 10, 10})) << "one bad value resets all four";
    EXPECT_TRUE(log.Contains("VesmarGameRemoteConfig", eng::LogLevel::Error));
}

TEST_F(RemoteConfigTest, WithoutTheHookTheGettersGiveTheDefaults) {
    Store(R"({"InterAdsBreakTime":45})");
    // The stored 45 stays in the repository, but nothing leads the getters to it.
    ConfigManager::remoteConfig = nullptr;
    EXPECT_EQ(Getters(), (std::vector<int32_t>{60, 15, 10, 10}));
}

}  // namespace
