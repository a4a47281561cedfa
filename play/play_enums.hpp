#pragma once
// Enumerations shared by the puzzle and the meta features.

#include <cstdint>

/// How the current level was started.
enum class GameMode : int32_t { Campaign = 0, Story = 1 };

/// The two power-ups; also the names of the materials they consume.
enum class PowerUp : int32_t { Hint = 0, Eraser = 1 };
