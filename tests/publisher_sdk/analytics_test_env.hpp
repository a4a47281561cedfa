#pragma once
// An SDK test with a data folder, an app identity, the record types registered and a loopback
// analytics collector set in the SDK settings.

#include <memory>
#include <set>
#include <string>

#include "publisher_sdk/analytics/log_send_service.hpp"
#include "publisher_sdk/analytics/records.hpp"
#include "sdk_test_env.hpp"
#include "testsupport/analytics_collector.hpp"

namespace sdktest {

class SdkAnalyticsTest : public SdkDataTest {
protected:
    void SetUp() override {
        SdkDataTest::SetUp();
        eng::Application::SetIdentifier("com.example.seating");
        eng::Application::SetVersion("1.0.4");
        eng::Device::SetName("Test Phone");
        Vesmar::VesmarAnalytics::RegisterLogTypes();
        Vesmar::VesmarCore::SdkSettings::Override("AnalyticsBaseUrl", collector_.BaseUrl());
        Vesmar::VesmarCore::SdkSettings::Override("AnalyticsTimeoutSeconds", "0.3");
    }

    /// The keys of `map`.
    template <class Map>
    static std::set<std::string> Keys(const Map& map) {
        std::set<std::string> keys;
        for (const auto& [key, value] : map) keys.insert(key);
        return keys;
    }
    /// The keys of a JSON object.
    static std::set<std::string> JsonKeys(const eng::Json& object) {
        std::set<std::string> keys;
        for (const auto& [key, value] : object.items()) keys.insert(key);
        return keys;
    }
    static Vesmar::VesmarAnalytics::LogSendService& Service() { return Vesmar::VesmarAnalytics::LogSendService::Instance(); }

    testsupport::AnalyticsCollector collector_;
};

}  // namespace sdktest
