#pragma once
// ServerLayer: the game's request layer towards the game server, a component on the session
// object beside GameClient (which finds it through `srvLayer`).

#include "engine/scene/component.hpp"

class ServerLayer : public eng::Component {};
