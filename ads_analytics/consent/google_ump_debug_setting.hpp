#pragma once
// The optional consent debug asset "GoogleUMPDebugSetting": where a debug build pretends the
// device is, and the hashed ids of the test devices. Absent (or Disabled) in release builds.

#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "engine/sdk/consent.hpp"

struct GoogleUMPDebugSetting {
    static constexpr const char* kResource = "GoogleUMPDebugSetting";

    eng::sdk::DebugGeography debugGeography = eng::sdk::DebugGeography::EEA;
    std::vector<std::string> debugDevices;
    ZG_JSON_FIELDS(GoogleUMPDebugSetting, debugGeography, debugDevices)

    /// Loads the asset and releases it again; none when it is missing or does not read (an
    /// unreadable asset or an unknown geography is logged as an error).
    static std::optional<GoogleUMPDebugSetting> Load();
};
