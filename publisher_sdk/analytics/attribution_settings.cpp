/*
 * Reads two settings assets from JSON text resources through one shared template. A missing asset
 * and an unreadable one look alike to the caller: the first loader returns none, the second
 * default settings.
 */
#include "publisher_sdk/analytics/attribution_settings.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"
#include "publisher_sdk/core/json_util.hpp"

namespace Vesmar::VesmarAnalytics {

namespace {

template <class T>
std::optional<T> LoadAsset(const char* resource) {
    const auto text = eng::Resources::LoadText(resource);
    // A missing asset stays silent; only text that is there and fails to parse logs a warning.
    if (!text) return std::nullopt;
    auto settings = VesmarCore::JsonUtil::TryFromJson<T>(*text);
    if (!settings) eng::Log::Warning(std::string("Settings asset ") + resource + " does not read; ignored");
    return settings;
}

}  // namespace

std::optional<AppsFlyerSettings> AppsFlyerSettings::Load() { return LoadAsset<AppsFlyerSettings>(kResource); }

VesmarAdjustSettings VesmarAdjustSettings::LoadInstance() {
    return LoadAsset<VesmarAdjustSettings>(kResource).value_or(VesmarAdjustSettings{});
}

}  // namespace Vesmar::VesmarAnalytics
