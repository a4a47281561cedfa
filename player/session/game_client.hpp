#pragma once
// GameClient: the session object that owns the live player record.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class GameClient : public eng::Component {
public:
    /// The session component, set when it wakes.
    static eng::Handle<GameClient> Instance;

    /// The game version that every request carries.
    static constexpr int32_t GameVersion = 104;

    /// The configuration version that requests carry; never set, so it travels as null.
    std::optional<std::string> ConfigVersion;
    /// The platform name that requests carry ("android").
    std::string Platform = "android";
    /// The player's server id as the session knows it (0 until known).
    int64_t GID = 0;
    /// The session token sent with every request.
    std::string AccessToken;

    /// Starts the restart routine: closes every popup and screen and reopens the loading screen.
    void RestartGame();
};
