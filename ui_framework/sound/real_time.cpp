/*
 * Forwards to the engine's unscaled clock, converting start-up time to float.
 */
#include "ui_framework/sound/real_time.hpp"

#include "engine/scene/time.hpp"

float RealTime::time() { return static_cast<float>(eng::Time::RealtimeSinceStartup()); }

float RealTime::deltaTime() { return eng::Time::UnscaledDeltaTimeF(); }
