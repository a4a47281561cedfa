/*
 * Reads the seats' layer from the settings text on each call, without caching, and falls back to a
 * default when it cannot be used.
 */
#include "play/puzzle/play_settings.hpp"

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/scene/resources.hpp"

namespace {

constexpr int kDefaultSeatLayer = 8;

struct PlaySettingsRecord {
    int SeatLayer = kDefaultSeatLayer;
    ZG_JSON_FIELDS(PlaySettingsRecord, SeatLayer)
};

}  // namespace

int PlaySettings::SeatLayer() {
    const std::optional<std::string> text = eng::Resources::LoadText("Settings/play");
    if (!text) return kDefaultSeatLayer;
    const std::optional<PlaySettingsRecord> record = eng::FromJsonText<PlaySettingsRecord>(*text);
    // Layers are bit positions in a 32-bit mask, hence 0 to 31. A missing file falls back
    // silently, while an unusable record is logged, once, since this can be called repeatedly.
    if (!record || record->SeatLayer < 0 || record->SeatLayer > 31) {
        eng::Log::ErrorOnce("PlaySettings.SeatLayer", "PlaySettings: \"Settings/play\" has no valid SeatLayer; 8 is used");
        return kDefaultSeatLayer;
    }
    return record->SeatLayer;
}
