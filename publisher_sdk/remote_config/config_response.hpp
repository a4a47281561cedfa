#pragma once
// The configuration gateway's reply, which is also the form the data pool stores.
//
// Members: "runningAbTesting" (the test this device takes part in, or null), "abTestingFields"
// (the configuration keys of that test), "campaignMeta" (campaign flags) and "configs" (every
// configuration value). Missing members read as empty. The stored form also carries the three
// derived values under "AbTestingField", "CampaignMeta" and "Configs"; they are written only,
// never read (the four members are found by their exact names first).

#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.hpp"

namespace Vesmar::VesmarCore {

struct ConfigResponse {
    using ValueMap = eng::OrderedMap<std::string, eng::Json>;
    using FlagMap = eng::OrderedMap<std::string, bool>;

    std::optional<std::string> runningAbTesting;
    std::optional<std::vector<std::string>> abTestingFields;
    std::optional<FlagMap> campaignMeta;
    std::optional<ValueMap> configs;

    /// The test's configuration keys (empty when absent).
    std::vector<std::string> AbTestingField() const { return abTestingFields.value_or(std::vector<std::string>{}); }
    /// The campaign flags (empty when absent).
    FlagMap CampaignMeta() const { return campaignMeta.value_or(FlagMap{}); }
    /// Every configuration value (empty when absent).
    ValueMap Configs() const { return configs.value_or(ValueMap{}); }
    /// For each test key in order, its configuration value when there is one.
    ValueMap TestingConfigs() const;

    ZG_JSON_FIELDS(ConfigResponse, runningAbTesting, abTestingFields, campaignMeta, configs)
};

}  // namespace Vesmar::VesmarCore

template <>
struct eng::JsonTraits<Vesmar::VesmarCore::ConfigResponse> {
    /// The four members, then the three derived values.
    static void Write(Json& out, const Vesmar::VesmarCore::ConfigResponse& value, JsonWriteContext& ctx);
    /// The four members only.
    static bool Read(const Json& in, Vesmar::VesmarCore::ConfigResponse& value, JsonReadContext& ctx);
};
