#pragma once
// The SDK's settings: endpoints, the optional CA bundle and the configuration time-out.
//
// A setting is read, in this order, from a test override, the environment variable named in the
// table below (when set and not empty), and the settings file Settings/publisher.json of the
// asset folder (a JSON object of texts and numbers). None of them is a secret.
//
//   key                     environment variable            default
//   ConfigGatewayBaseUrl    VESMAR_GATEWAY_URL              none: the configuration fetch fails
//   AnalyticsBaseUrl        VESMAR_ANALYTICS_URL            none
//   CaBundlePath            VESMAR_CA_FILE                  none: the system's roots only
//   ConfigTimeoutSeconds    VESMAR_CONFIG_TIMEOUT_SECONDS   100
//   AnalyticsTimeoutSeconds VESMAR_ANALYTICS_TIMEOUT_SECONDS 60
//
// Base URLs must be https; plain http is accepted only for a loopback host (127.0.0.1,
// localhost, [::1]), which test peers use. Any other value is refused with an error in the log
// and reads as unset. The SDK's requests hold every redirect target to the same rule. Safe from
// any thread.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/timespan.hpp"

namespace Vesmar::VesmarCore {

class SdkSettings {
public:
    /// The settings file, relative to the asset folder.
    static constexpr const char* kFile = "Settings/publisher.json";

    /// The text of setting `key` (see the table), or none.
    static std::optional<std::string> Text(std::string_view key);
    /// Setting `key` as a base URL (trailing '/' removed), or none when unset or refused.
    static std::optional<std::string> BaseUrl(std::string_view key);
    /// True for an address the SDK may reach: https, or plain http to a loopback host.
    static bool IsAllowedEndpoint(std::string_view url);
    /// The configuration gateway's base URL, or none.
    static std::optional<std::string> ConfigGatewayBaseUrl() { return BaseUrl("ConfigGatewayBaseUrl"); }
    /// The analytics collector's base URL, or none.
    static std::optional<std::string> AnalyticsBaseUrl() { return BaseUrl("AnalyticsBaseUrl"); }
    /// The configuration download's time-out (100 s unless set to a positive number of seconds).
    static eng::TimeSpan ConfigTimeout();
    /// The analytics posts' time-out (60 s unless set to a positive number of seconds).
    static eng::TimeSpan AnalyticsTimeout();
    /// The extra CA bundle for https, or empty.
    static std::string CaFile();

    /// Sets a test override of `key`; none makes the setting read as unset.
    static void Override(std::string key, std::optional<std::string> value);
    /// Drops the overrides and forgets the settings file read so far (tests).
    static void ResetForTests();
};

}  // namespace Vesmar::VesmarCore
