/*
 * Runs attribution from Init through Start to the conversion answer, and checks events, ad revenue
 * and the conversion JSON parser. Journal builds a listener that turns the four possible answers
 * into text lines and can also keep the parsed conversion data. Order matters: Init supplies the
 * listener, Start creates the install id and triggers the conversion, and WaitIdle must pass
 * before the journal is read. The developer key must not show up in recorded calls or in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"
#include "engine/sdk/desktop_attribution.hpp"
#include "engine/sdk/fake_attribution.hpp"
#include "recorder.hpp"

namespace {

using namespace eng::sdk;
using sdktest::Recorder;
using Entries = std::vector<std::string>;

ConversionListener Journal(Recorder& r, std::vector<ConversionData>* data = nullptr) {
    ConversionListener l;
    // The journal line holds the raw JSON text; the parsed values can be checked only through
    // data, which must outlive the last delivery.
    l.onConversionDataSuccess = [&r, data](const ConversionData& d) {
        if (data) data->push_back(d);
        r.Add("conversion " + d.json);
    };
    l.onConversionDataFail = [&r](const std::string& e) { r.Add("conversion failed " + e); };
    // Only the number of entries is journalled, so one link gives "app-open 1".
    l.onAppOpenAttribution = [&r](const StringMap& m) { r.Add("app-open " + std::to_string(m.size())); };
    l.onAppOpenAttributionFailure = [&r](const std::string& e) { r.Add("app-open failed " + e); };
    return l;
}

TEST(FakeAttribution, ScriptedRunWithConversionDataOnAnotherThread) {
    FakeAttribution a;
    Recorder r;
    std::vector<ConversionData> data;
    // Covers a string, a boolean, a number and a null, since each of them must become text in the
    // map.
    const std::string json = R"({"media_source":"ads_net","is_first_launch":true,"orig_cost":0.5,"af_ad":null})";
    a.SetInstallId("1700000000000-4242");
    a.QueueConversion(ConversionOutcome::Success(json));

    // Set before Init, because the Init record below is expected to carry the debug flag as its
    // last argument, "true".
    a.SetIsDebug(true);
    a.Init("dK3y-very-secret", "com.studio.puzzle", Journal(r, &data));
    a.SetCustomerUserId("device-42");
    EXPECT_EQ(a.GetInstallId(), "") << "unknown before the start";
    a.Start();
    // Read before WaitIdle, so the id must be set by Start itself and not by the callback.
    EXPECT_EQ(a.GetInstallId(), "1700000000000-4242");
    ASSERT_TRUE(a.WaitIdle());
    a.DeliverConversionFailure("timeout");
    a.DeliverAppOpen({{"link", "x"}});
    a.DeliverAppOpenFailure("no link");
    // The one queued outcome was used by the first Start, so this one adds no line and data keeps
    // a single entry.
    a.Start();  // the default conversion outcome is nothing
    ASSERT_TRUE(a.WaitIdle());

    EXPECT_EQ(r.Entries(), (Entries{"conversion " + json, "conversion failed timeout", "app-open 1", "app-open failed no link"}));
    EXPECT_TRUE(r.NoneOn(std::this_thread::get_id()));
    ASSERT_EQ(data.size(), 1u);
    // Values are stored as plain text: true becomes "true", 0.5 becomes "0.5", and null becomes an
    // empty string rather than a missing key.
    EXPECT_EQ(data[0].values,
              (StringMap{{"media_source", "ads_net"}, {"is_first_launch", "true"}, {"orig_cost", "0.5"}, {"af_ad", ""}}));

    EXPECT_TRUE(a.IsDebug());
    EXPECT_EQ(a.DevKey(), "dK3y-very-secret");
    EXPECT_EQ(a.CustomerUserId(), "device-42");
    // The call record hides the key, while DevKey returns the real one for tests that need it. The
    // loop below looks for it in every recorded argument.
    EXPECT_EQ(*a.Calls().Last("Init"), (SdkCall{"Init", {"<redacted>", "com.studio.puzzle", "true"}}));
    for (const auto& call : a.Calls().Calls())
        for (const auto& arg : call.args) EXPECT_EQ(arg.find("secret"), std::string::npos) << call.name;
}

TEST(FakeAttribution, EventsAndAdRevenueAreKeptTyped) {
    FakeAttribution a;
    a.SendEvent("af_level_achieved", {{"af_level", "12"}});
    a.LogAdRevenue("NetA", 3, "USD", 0.0125, {{"ad_type", "Reward"}, {"placement", "PlayOnAd"}});
    EXPECT_EQ(a.Events(), (std::vector<AttributionEvent>{{"af_level_achieved", {{"af_level", "12"}}}}));
    ASSERT_EQ(a.AdRevenues().size(), 1u);
    // The report keeps 3 and 0.0125 as numbers; the call record below holds the same values as
    // text, with each extra parameter written as "key=value".
    EXPECT_EQ(a.AdRevenues()[0], (AdRevenueReport{"NetA", 3, "USD", 0.0125, {{"ad_type", "Reward"}, {"placement", "PlayOnAd"}}}));
    EXPECT_EQ(*a.Calls().Last("LogAdRevenue"),
              (SdkCall{"LogAdRevenue", {"NetA", "3", "USD", "0.0125", "ad_type=Reward", "placement=PlayOnAd"}}));
}

TEST(FakeAttribution, StartBeforeInitOrWithoutListener) {
    eng::LogCapture cap;
    FakeAttribution a;
    // Inline delivery means there is nothing to wait for: whatever Start would deliver happens
    // before it returns.
    a.SetDelivery(Delivery::Inline);
    // Makes a conversion due on every accepted Start, so the second one below really has a result
    // and no listener to give it to.
    a.SetDefaultConversion(ConversionOutcome::Success("{}"));
    a.Start();
    // The early Start leaves no trace in the state: not started and no install id, just a warning.
    // A later Start after Init works normally.
    EXPECT_FALSE(a.IsStarted());
    EXPECT_EQ(a.GetInstallId(), "");
    EXPECT_TRUE(cap.Contains("Start before Init is ignored", eng::LogLevel::Warning));

    a.Init("", "com.studio.puzzle", std::nullopt);
    a.Start();  // nobody to deliver to
    EXPECT_TRUE(a.IsStarted());
    EXPECT_FALSE(a.HasListener());
    EXPECT_EQ(a.Calls().Last("Init")->args[0], "") << "an empty key stays visible as empty";
}

TEST(ConversionJsonToMap, OnlyJsonObjectsBecomeMaps) {
    // A string loses its quotes, a number keeps its digits, and a nested object is kept whole as
    // compact JSON text.
    EXPECT_EQ(ConversionJsonToMap(R"({"a":"x","n":12,"nested":{"k":[1,2]}})"),
              (StringMap{{"a", "x"}, {"n", "12"}, {"nested", R"({"k":[1,2]})"}}));
    EXPECT_EQ(ConversionJsonToMap("{}"), StringMap{});
    // Arrays, bare values, cut-off input and plain text give no map at all, which differs from the
    // empty map returned for "{}".
    for (const char* bad : {"", "[1,2]", "\"text\"", "null", "{\"a\":", "not json"})
        EXPECT_FALSE(ConversionJsonToMap(bad).has_value()) << bad;
}

TEST(DesktopAttribution, OrganicInstallAndLoggedEvents) {
    eng::LogCapture cap;
    DesktopAttribution a(std::chrono::milliseconds(1));
    Recorder r;
    std::vector<ConversionData> data;
    a.Init("dK3y-very-secret", "com.studio.puzzle", Journal(r, &data));
    a.Start();
    const std::string id = a.GetInstallId();
    // 8 characters of "desktop-" plus 16 lowercase hex digits make 24.
    ASSERT_EQ(id.size(), 24u) << id;
    EXPECT_EQ(id.substr(0, 8), "desktop-");
    EXPECT_TRUE(std::all_of(id.begin() + 8, id.end(), [](char ch) { return std::isxdigit(ch) && !std::isupper(ch); })) << id;
    a.Start();
    EXPECT_EQ(a.GetInstallId(), id) << "the install id stays";
    ASSERT_TRUE(a.WaitIdle());
    // Each Start delivers its own conversion, so two calls give two entries although the install
    // id stays the same.
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].values.at("af_status"), "Organic");

    a.SendEvent("ads_inter_show", {});
    a.LogAdRevenue("NetA", 3, "USD", 0.002, {});
    EXPECT_TRUE(cap.Contains("Attribution event: ads_inter_show", eng::LogLevel::Info));
    EXPECT_TRUE(cap.Contains("Attribution ad revenue: NetA 0.002 USD", eng::LogLevel::Info));
    EXPECT_FALSE(cap.Contains("secret"));
}

}  // namespace
