// The name that a profile shows.

#include "engine/core/format.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/model/record_parts.hpp"

std::string ConfigManager::GetUserNameFromDisplay(const UserDisplay* display, bool showGID) {
    if (!display) return {};
    const std::string player = Localization::Get("Player");
    if (display->Name.empty()) {
        // A GID of 0 or below counts as none, so only the player text is left to show.
        if (display->GID <= 0) return GetShortenName(player, 12);
        return eng::Format(Localization::Get("UserNameGIDLabel"), player, display->GID);
    }
    // A given name is cut to 12 characters with or without the GID: 15 characters become 12 plus
    // "..".
    if (!showGID) return GetShortenName(display->Name, 12);
    return eng::Format(Localization::Get("UserNameGIDLabel"), GetShortenName(display->Name, 12), display->GID);
}
