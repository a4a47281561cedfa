#pragma once
// ZembraGameVersion: the game's version number and its display text.

#include <string>

class ZembraGameVersion {
public:
    /// The version number, 104.
    static int GetGameVersion();
    /// The version shown to the player, "v1.0.4": the hundreds, tens and units of the number.
    static std::string GetGameVersionString();
};
