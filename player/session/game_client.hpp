#pragma once
// GameClient: the session object that owns the live player record.

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class GameClient : public eng::Component {
public:
    /// The session component, set when it wakes.
    static eng::Handle<GameClient> Instance;

    /// Starts the restart routine: closes every popup and screen and reopens the loading screen.
    void RestartGame();
};
