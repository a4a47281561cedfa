/*
 * Reads the ad identifiers from a JSON text asset; a failed read gives empty strings instead of an
 * error, so callers get a usable struct.
 */
#include "ads_analytics/ads/mediation_settings.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"

MediationSettings MediationSettings::Load() {
    const auto text = eng::Resources::LoadText(kResource);
    auto settings = text ? eng::FromJsonText<MediationSettings>(*text) : std::nullopt;
    if (!settings) {
        eng::Log::Error(std::string("The ad settings ") + kResource + " are missing or do not read; no ad unit is set");
        return {};
    }
    return *settings;
}
