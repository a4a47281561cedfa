#pragma once
// The configuration request: the device and player profile plus the stored test state, posted
// as one line of JSON with its members in a fixed order ("runningAbTesting", "packageName",
// "abTestingConfigs", "campaignMeta", "properties"), and "properties" in a fixed order too,
// with the self-defined player properties laid over them.

#include <optional>
#include <string>

#include "engine/json/json.hpp"
#include "publisher_sdk/remote_config/config_response.hpp"

namespace Vesmar::VesmarCore {

struct ConfigRequest {
    /// The gateway path of the download.
    static constexpr const char* kPath = "/kapigateway/abtestingservice/sdk-request/get-config";

    std::optional<std::string> runningAbTesting;
    std::string packageName;
    ConfigResponse::ValueMap abTestingConfigs;
    ConfigResponse::FlagMap campaignMeta;
    ConfigResponse::ValueMap properties;

    /// A request built from the current facts and the stored reply.
    ConfigRequest();

    /// Posts the request to the gateway of the SDK settings and reads the reply; throws when no
    /// gateway is set, the post failed, or the reply is not a configuration object.
    ConfigResponse Connect() const;

    ZG_JSON_FIELDS(ConfigRequest, runningAbTesting, packageName, abTestingConfigs, campaignMeta, properties)
};

}  // namespace Vesmar::VesmarCore
