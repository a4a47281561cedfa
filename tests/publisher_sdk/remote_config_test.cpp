// Remote configuration: the request body, the stored reply and its test state, the start-up
// ending for every gateway answer, typed records and the A/B-testing text.
#include <gtest/gtest.h>

#include <thread>

#include "config_gateway_peer.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/scene/startup.hpp"
#include "publisher_sdk/core/sdk_startup.hpp"
#include "publisher_sdk/core/vtime.hpp"
#include "publisher_sdk/remote_config/config_request.hpp"
#include "sdk_test_env.hpp"

namespace {

using namespace Vesmar::VesmarCore;
using namespace std::chrono_literals;
using AdType = VPlayerInfoRepo::AdType;

struct GameTimings : VesmarConfig {
    int32_t InterAdsBreakTime = 30;
    bool vCoreAnalyticShouldNotSendLogToServer = false;
    std::string name = "default";
    ZG_JSON_FIELDS(GameTimings, InterAdsBreakTime, vCoreAnalyticShouldNotSendLogToServer, name)
};

struct Shouting : VesmarConfig {
    int32_t X = 1;
    ZG_JSON_FIELDS(Shouting, X)
};

ConfigResponse Reply(const std::string& json) {
    auto reply = eng::FromJsonText<ConfigResponse>(json, JsonUtil::Settings());
    EXPECT_TRUE(reply.has_value()) << json;
    return reply.value_or(ConfigResponse{});
}

class SdkRemoteConfig : public sdktest::SdkDataTest {
protected:
    void SetUp() override {
        SdkDataTest::SetUp();
        eng::Application::SetIdentifier("com.example.seating");
        eng::Application::SetVersion("1.0.4");
        eng::Device::SetName("Test Phone");
        eng::Device::SetOperatingSystem("Android 14");
        eng::bridges::AndroidSetup phone;
        phone.hasActivity = true;
        phone.androidId = eng::bridges::Answer::Value("device-0001");
        eng::bridges::Android::Install(phone);
        SdkSettings::Override("ConfigGatewayBaseUrl", gateway_.BaseUrl());
        VGenerics::Register<IVInit, VesmarConfig::VConfigInit>("VConfigInit");
        VGameObj::Instance();
        VThreadService::Init();
        VAction::InitVAction();
        VesmarConfig::OnUpdateFromNet.Add([this](const void*, const VEventArgs&) {
            ++updates_;
            updateOnMain_ = eng::MainThread::IsCurrent();
        });
    }

    // Runs the SDK start-up, stepping frames (with short real pauses, since the download runs on
    // a worker against real sockets) until it has ended; returns the frames it took.
    int RunStartUp() {
        VesmarMain::Init();
        int frames = 0;
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!VesmarMain::InitComplete() && std::chrono::steady_clock::now() < until) {
            Step();
            ++frames;
            std::this_thread::sleep_for(1ms);
        }
        return frames;
    }

    sdktest::ConfigGatewayPeer gateway_;
    int updates_ = 0;
    bool updateOnMain_ = false;
};

TEST_F(SdkRemoteConfig, TheRequestCarriesTheProfileInOrderAndTheReplyIsStored) {
    VDataPool::Instance().Save("CREATE_DATE", int64_t{1767052800000});  // two UTC days before the clock's now
    VPlayerInfoRepo::Ad::IncrementAdCount(AdType::Interstitial);
    VPlayerInfoRepo::SelfDefine::AddProperties({{"level", 42}, {"campaign", "spring"}});
    gateway_.AnswerReply(R"({"runningAbTesting":"exp_7","abTestingFields":["InterAdsBreakTime","missing","flag"],)"
                         R"("campaignMeta":{"spring":true},)"
                         R"("configs":{"InterAdsBreakTime":"45","flag":true,"name":"remote"}})");
    RunStartUp();
    ASSERT_TRUE(VesmarMain::InitComplete());
    EXPECT_EQ(VesmarConfig::UpdateFromNet(), ExecState::Succeed);

    const auto requests = gateway_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].raw.method, "POST");
    EXPECT_EQ(requests[0].raw.Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(requests[0].raw.body,
              R"({"runningAbTesting":null,"packageName":"com.example.seating","abTestingConfigs":{},"campaignMeta":{},)"
              R"("properties":{"platform":"android","appversion":"1.0.4","deviceId":"device-0001","deviceName":"test phone",)"
              R"("deviceOs":"android 14","firstLogin":1767052800000,"installVersion":"1.0.4","accountId":"device-0001",)"
              R"("level":42,"adLtv":null,"interAdCount":1,"rewardAdCount":0,"inAppCount":0,"inAppMax":0.0,"inAppTotal":0.0,)"
              R"("inAppCurrency":"unknown","retentionDay":2,"campaign":"spring"}})")
        << "a self-defined \"level\" replaces the passed level in place";

    EXPECT_EQ(VConfigRepo::RunningAbTesting(), "exp_7");
    EXPECT_EQ(VesmarConfig::AbTestingString(), "InterAdsBreakTime:45_flag:True") << "a missing test key is skipped";
    EXPECT_EQ(VesmarConfig::Instance<GameTimings>()->InterAdsBreakTime, 45);
    ASSERT_TRUE(sdktest::Eventually([&] {
        Step();  // the event takes two hops: a worker queues it, the pump raises it
        return updates_ == 1;
    }));
    EXPECT_TRUE(updateOnMain_);

    // The next start sends the stored test state.
    VConfigRepo::ResetForTests();
    const ConfigRequest next;
    EXPECT_EQ(next.runningAbTesting, "exp_7");
    EXPECT_EQ(eng::DumpJson(eng::ToJson(next.abTestingConfigs)), R"({"InterAdsBreakTime":"45","flag":true})");
    EXPECT_EQ(next.campaignMeta.at("spring"), true);
}

TEST_F(SdkRemoteConfig, AFirstStartStoresAnEmptyReplyAndSendsNoTestState) {
    const ConfigRequest first;
    EXPECT_EQ(first.runningAbTesting, std::nullopt);
    EXPECT_TRUE(first.abTestingConfigs.empty());
    EXPECT_TRUE(first.campaignMeta.empty());
    EXPECT_TRUE(VDataPool::Instance().HasKey(VConfigRepo::kKey));
    EXPECT_EQ(VesmarConfig::Instance<GameTimings>()->name, "default");
    EXPECT_EQ(VesmarConfig::AbTestingString(), "");
}

// ---- every way a download can fail ----

struct Failure {
    const char* name;
    std::function<void(sdktest::ConfigGatewayPeer&)> script;
    bool reachesGateway;
};
void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class SdkRemoteConfigFailure : public SdkRemoteConfig, public ::testing::WithParamInterface<Failure> {};

TEST_P(SdkRemoteConfigFailure, TheStartUpStillSucceedsAndTheStoredReplyStays) {
    VConfigRepo::Save(Reply(R"({"runningAbTesting":"earlier","configs":{"name":"stored"}})"));
    VConfigRepo::ResetForTests();
    SdkSettings::Override("ConfigTimeoutSeconds", "0.3");
    GetParam().script(gateway_);
    int completions = 0;
    VesmarMain::OnInitComplete.Add([&](const void*, const VEventArgs&) { ++completions; });
    eng::LogCapture capture;
    const auto began = std::chrono::steady_clock::now();
    const int frames = RunStartUp();
    ASSERT_TRUE(VesmarMain::InitComplete());
    EXPECT_EQ(VesmarConfig::UpdateFromNet(), ExecState::Failed);
    EXPECT_EQ(VConfigRepo::RunningAbTesting(), "earlier");
    EXPECT_EQ(VesmarConfig::Instance<GameTimings>()->name, "stored");
    EXPECT_TRUE(capture.Contains("Remote configuration not updated", eng::LogLevel::Warning));
    EXPECT_EQ(gateway_.Requests().size(), GetParam().reachesGateway ? 1u : 0u);
    Steps(5);
    EXPECT_EQ(updates_, 0);
    EXPECT_EQ(completions, 1);
    if (std::string(GetParam().name) == "stall") {
        EXPECT_GE(std::chrono::steady_clock::now() - began, 250ms);
        EXPECT_GT(frames, 10) << "the main thread kept running frames while the gateway stalled";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SdkRemoteConfigFailure,
    ::testing::Values(Failure{"null", [](sdktest::ConfigGatewayPeer& g) { g.AnswerNull(); }, true},
                      Failure{"not_json", [](sdktest::ConfigGatewayPeer& g) { g.AnswerNotJson(); }, true},
                      Failure{"not_found", [](sdktest::ConfigGatewayPeer& g) { g.AnswerError(404, "x"); }, true},
                      Failure{"wrong_shape", [](sdktest::ConfigGatewayPeer& g) { g.AnswerReply(R"({"configs":[1]})"); }, true},
                      Failure{"stall", [](sdktest::ConfigGatewayPeer& g) { g.AnswerStall(); }, true},
                      Failure{"closed_port", [](sdktest::ConfigGatewayPeer& g) { g.Close(); }, false},
                      Failure{"no_gateway",
                              [](sdktest::ConfigGatewayPeer&) { SdkSettings::Override("ConfigGatewayBaseUrl", std::nullopt); },
                              false},
                      Failure{"plain_http_elsewhere",
                              [](sdktest::ConfigGatewayPeer&) {
                                  SdkSettings::Override("ConfigGatewayBaseUrl", "http://gateway.example.com");
                              },
                              false}),
    [](const ::testing::TestParamInfo<Failure>& param) { return std::string(param.param.name); });

TEST(SdkSettingsUrls, PlainHttpIsTakenOnlyWhenTheHostItselfIsLoopback) {
    struct Case {
        const char* url;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"https://gateway.example.com/", "https://gateway.example.com"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost/", "http://localhost"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"http://gateway.example.com", std::nullopt},
        {"http://127.0.0.1.example.com", std::nullopt},
        // A loopback name in front of "@" is user information: the host is the one after it.
        {"http://127.0.0.1:80@gateway.example.com", std::nullopt},
        {"http://localhost@gateway.example.com:8080/", std::nullopt},
        {"http://127.0.0.1:x@gateway.example.com", std::nullopt},
        {"http://127.0.0.1:8080\\@gateway.example.com", std::nullopt},
    };
    eng::LogCapture quiet;
    for (const auto& c : cases) {
        SdkSettings::Override("ConfigGatewayBaseUrl", c.url);
        EXPECT_EQ(SdkSettings::ConfigGatewayBaseUrl(), c.expected) << c.url;
    }
    SdkSettings::ResetForTests();
}

// ---- typed records and the A/B text ----

TEST_F(SdkRemoteConfig, TypedRecordsTakeConvertedValuesByNameAndFallBackWhole) {
    VConfigRepo::Save(Reply(R"({"configs":{"InterAdsBreakTime":"5","name":"n","x":7,"other":[1]}})"));
    const auto timings = VesmarConfig::CreateInstance<GameTimings>();
    EXPECT_EQ(timings->InterAdsBreakTime, 5) << "integral text converts";
    EXPECT_EQ(timings->name, "n");
    EXPECT_EQ(VesmarConfig::CreateInstance<Shouting>()->X, 7) << "a field X matches the key x";

    VConfigRepo::Save(Reply(R"({"configs":{"InterAdsBreakTime":"soon","name":"n"}})"));
    eng::LogCapture capture;
    const auto fallback = VesmarConfig::CreateInstance<GameTimings>();
    EXPECT_EQ(fallback->InterAdsBreakTime, 30);
    EXPECT_EQ(fallback->name, "default") << "one bad value resets every field";
    EXPECT_TRUE(capture.Contains("do not fit GameTimings", eng::LogLevel::Error));
}

TEST_F(SdkRemoteConfig, InstancesAreCachedUntilTheNextSuccessfulDownload) {
    const auto before = VesmarConfig::Instance<GameTimings>();
    EXPECT_EQ(VesmarConfig::Instance<GameTimings>(), before);
    std::shared_ptr<GameTimings> seen[2];
    std::thread a([&] { seen[0] = VesmarConfig::Instance<Shouting>() ? VesmarConfig::Instance<GameTimings>() : nullptr; });
    std::thread b([&] { seen[1] = VesmarConfig::Instance<GameTimings>(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], before);
    EXPECT_EQ(seen[1], before);

    gateway_.AnswerReply(R"({"configs":{"name":"fresh"}})");
    VesmarConfig::VConfigInit::UpdateFromWeb();
    ASSERT_EQ(VesmarConfig::UpdateFromNet(), ExecState::Succeed);
    const auto after = VesmarConfig::Instance<GameTimings>();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->name, "fresh");
    EXPECT_EQ(before->name, "default") << "a kept record keeps its values";
}

TEST_F(SdkRemoteConfig, TheAbTestingTextJoinsTheTestValuesInInvariantForm) {
    VConfigRepo::Save(Reply(R"({"runningAbTesting":"t","abTestingFields":["a","b","missing","c","d"],)"
                            R"("configs":{"a":1,"b":"x","c":false,"d":1.5}})"));
    EXPECT_EQ(VesmarConfig::AbTestingString(), "a:1_b:x_c:False_d:1.5");
    EXPECT_EQ(VPlayerInfoRepo::AbTestingValue(), "a:1_b:x_c:False_d:1.5");
    EXPECT_EQ(VPlayerInfoRepo::AbTestingVariable(), "t");
}

TEST_F(SdkRemoteConfig, TheStoredFormCarriesTheDerivedCopiesAndReadsBackFromTheFourFields) {
    VConfigRepo::Save(Reply(R"({"runningAbTesting":"t","abTestingFields":["a"],"campaignMeta":{"k":true},"configs":{"a":2}})"));
    const std::string stored = VDataPool::Instance().GetOrDefault<eng::Json>(VConfigRepo::kKey, nullptr).dump();
    EXPECT_EQ(stored, R"({"runningAbTesting":"t","abTestingFields":["a"],"campaignMeta":{"k":true},"configs":{"a":2},)"
                      R"("AbTestingField":["a"],"CampaignMeta":{"k":true},"Configs":{"a":2}})");
    VDataPool::Instance().SaveData();
    VDataPool::ResetForTests();
    VConfigRepo::ResetForTests();
    EXPECT_EQ(VConfigRepo::RunningAbTesting(), "t");
    EXPECT_EQ(VConfigRepo::TestingConfigs().at("a"), eng::Json(2));
    EXPECT_EQ(VConfigRepo::CampaignMeta().at("k"), true);
}

// ---- start-up wiring ----

TEST_F(SdkRemoteConfig, TheSdkHooksAreRegisteredInTheThreePhases) {
    RegisterSdkStartup();
    using eng::StartupPhase;
    EXPECT_EQ(eng::StartupHooks::Names(StartupPhase::BeforeSplash),
              (std::vector<std::string>{"VFile::OnStart", "VDeviceInfoRepo::Init"}));
    EXPECT_EQ(eng::StartupHooks::Names(StartupPhase::BeforeSceneLoad), (std::vector<std::string>{"VesmarMain::Init"}));
    EXPECT_EQ(eng::StartupHooks::Names(StartupPhase::AfterSceneLoad),
              (std::vector<std::string>{"VThreadService::Init", "VAction::InitVAction", "PlayTimeCheckService::Init",
                                        "RetentionCheckService::Init", "AnalyticConfigs::AssignEvent",
                                        "CorePopupForceUpdate::Init"}));
}

TEST_F(SdkRemoteConfig, TheThreePhasesStartTheSdkFetchAndWriteTheDataFileAtQuit) {
    ResetPublisherSdkState();  // a fresh start of the SDK, without the fixture's registrations
    SdkSettings::Override("ConfigGatewayBaseUrl", gateway_.BaseUrl());
    gateway_.AnswerReply(R"({"configs":{"name":"remote"}})");
    RegisterSdkStartup();
    eng::LogCapture quiet;
    eng::StartupHooks::Run(eng::StartupPhase::BeforeSplash);
    eng::StartupHooks::Run(eng::StartupPhase::BeforeSceneLoad);
    EXPECT_EQ(VesmarMain::InitState(), ExecState::Processing);
    Steps(3);
    EXPECT_EQ(gateway_.Requests().size(), 0u) << "the download waits for the dispatcher of the third phase";
    eng::StartupHooks::Run(eng::StartupPhase::AfterSceneLoad);
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!VesmarMain::InitComplete() && std::chrono::steady_clock::now() < until) {
        Step();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(VesmarMain::InitComplete());
    EXPECT_EQ(VesmarConfig::Instance<GameTimings>()->name, "remote");
    engine().SendApplicationQuit();
    const auto file = eng::TryParseJson(ReadDataFile());
    ASSERT_TRUE(file && file->is_object());
    EXPECT_TRUE(file->contains("VDeviceInfoRepo_Device_Id"));
    EXPECT_TRUE(file->contains(VConfigRepo::kKey));
}

}  // namespace
