/*
 * Takes the debug asset through three checks, present, readable and within range, and gives none
 * at the first that fails.
 */
#include "ads_analytics/consent/google_ump_debug_setting.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"

std::optional<GoogleUMPDebugSetting> GoogleUMPDebugSetting::Load() {
    const auto text = eng::Resources::LoadText(kResource);
    // Released ahead of the checks, so no early return can skip it.
    eng::Resources::Release(kResource);
    if (!text) return std::nullopt;
    auto setting = eng::FromJsonText<GoogleUMPDebugSetting>(*text);
    if (!setting) {
        eng::Log::Error(std::string(kResource) + " does not read; the consent request carries no debug settings");
        return std::nullopt;
    }
    const int geography = static_cast<int>(setting->debugGeography);
    // An enum can hold a number that has no enumerator, so the range is tested as int, with Other
    // as the highest value accepted.
    if (geography < 0 || geography > static_cast<int>(eng::sdk::DebugGeography::Other)) {
        eng::Log::Error(std::string(kResource) + " names an unknown geography " + std::to_string(geography) +
                        "; the consent request carries no debug settings");
        return std::nullopt;
    }
    return setting;
}
