#pragma once
// ServerLayer: the game's request layer towards the game server, a component on the session
// object beside GameClient (which finds it through `srvLayer`). Only the component is declared
// so far; its requests come with the transport.

#include "engine/scene/component.hpp"

class ServerLayer : public eng::Component {};
