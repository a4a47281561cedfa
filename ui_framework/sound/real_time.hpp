#pragma once
// RealTime: the real (unscaled) clock of the game, for work that must go on while the game is
// paused (time scale 0).

#include "engine/scene/component.hpp"

class RealTime : public eng::Component {
public:
    /// Real seconds since start-up, read now.
    static float time();
    /// Real duration of the last frame (never 0 inside a frame).
    static float deltaTime();
};
