/*
 * Gathers player, device and test facts into a configuration request, posts it as JSON and reads
 * the reply. The facts are read at construction, and Connect does not refresh them. Connect either
 * returns a parsed reply or throws.
 */
#include "publisher_sdk/remote_config/config_request.hpp"

#include <memory>

#include "publisher_sdk/core/http_request.hpp"
#include "publisher_sdk/core/json_util.hpp"
#include "publisher_sdk/core/sdk_settings.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"
#include "publisher_sdk/core/vplayer_info_repo.hpp"
#include "publisher_sdk/core/vtime.hpp"
#include "publisher_sdk/remote_config/vconfig_repo.hpp"

namespace Vesmar::VesmarCore {

ConfigRequest::ConfigRequest()
    : runningAbTesting(VConfigRepo::RunningAbTesting()),
      packageName(VDeviceInfoRepo::PackageName()),
      abTestingConfigs(VConfigRepo::TestingConfigs()),
      campaignMeta(VConfigRepo::CampaignMeta()) {
    using Ad = VPlayerInfoRepo::Ad;
    using AdType = VPlayerInfoRepo::AdType;
    // Read once, so that firstLogin and retentionDay rest on the same value.
    const int64_t firstLogin = VPlayerInfoRepo::FirstLogInMillis();
    // One copy supplies the maximum, total and currency code, so the three describe the same
    // currency.
    const InAppData ltv = VPlayerInfoRepo::InApp::InAppLtv();
    const std::optional<double> adLtv = Ad::AdLtv();
    auto& p = properties;
    p["platform"] = VDeviceInfoRepo::Platform();
    p["appversion"] = VDeviceInfoRepo::AppVersion();
    p["deviceId"] = VDeviceInfoRepo::DeviceId();
    p["deviceName"] = VDeviceInfoRepo::DeviceName();
    p["deviceOs"] = VDeviceInfoRepo::DeviceOs();
    p["firstLogin"] = firstLogin;
    p["installVersion"] = VPlayerInfoRepo::InstallVersion();
    p["accountId"] = VPlayerInfoRepo::AccountID();
    p["level"] = VPlayerInfoRepo::MaxPassedLevel();
    // Unknown revenue goes out as null, which keeps it distinct from a known 0.
    p["adLtv"] = adLtv ? eng::Json(*adLtv) : eng::Json(nullptr);
    p["interAdCount"] = Ad::AdCountOf(AdType::Interstitial);
    p["rewardAdCount"] = Ad::AdCountOf(AdType::Reward);
    p["inAppCount"] = VPlayerInfoRepo::InApp::InAppCount();
    p["inAppMax"] = ltv.max;
    p["inAppTotal"] = ltv.total;
    p["inAppCurrency"] = ltv.isoCurrencyCode;
    // Counts UTC midnights passed, not full 24-hour spans: a first login at 86,399,000 ms (day 0)
    // and a request at 86,401,000 ms (day 1) give 1 after two seconds.
    p["retentionDay"] = VTime::DateSinceEpoch(VTime::CurrentTimeMillis()) - VTime::DateSinceEpoch(firstLogin);
    // Runs last, so a self-defined property named like a built-in one, such as "level", replaces
    // its value.
    for (const auto& [key, value] : VPlayerInfoRepo::SelfDefine::Properties()) p.insert_or_assign(key, value);
}

ConfigResponse ConfigRequest::Connect() const {
    const auto gateway = SdkSettings::ConfigGatewayBaseUrl();
    if (!gateway) throw VSdkException("no configuration gateway is set (ConfigGatewayBaseUrl)");
    auto post = std::make_shared<HttpRequest>();
    post->RequestType = eng::HttpMethod::Post;
    post->URL = *gateway + kPath;
    post->JsonBody = JsonUtil::ToJson(*this);
    post->Timeout = SdkSettings::ConfigTimeout();
    const auto text = post->InvokeAndGet();
    if (!text) {
        // The request's own error is rethrown with its type intact; the general message serves
        // only when none was recorded.
        if (auto error = post->Exception()) std::rethrow_exception(error);
        throw VSdkException("the configuration gateway gave no reply");
    }
    const auto json = eng::TryParseJson(*text);
    // Valid JSON of another shape, such as an array, is refused here before any field is read.
    if (!json || !json->is_object()) throw VSdkException("the configuration reply is not a JSON object");
    ConfigResponse reply;
    if (!eng::ReadJson(*json, reply, JsonUtil::Settings()))
        throw VSdkException("the configuration reply does not read as a configuration");
    return reply;
}

}  // namespace Vesmar::VesmarCore
