#pragma once
// ScreenPlay: the screen of a running level and the hub through which the puzzle's parts talk
// (the level hands it the clue list, clue rows report tapped names, cards report placements).

#include "engine/scene/object.hpp"
#include "player/config/config_records.hpp"
#include "ui_framework/screens/screen_base.hpp"

class ScreenPlay : public Zembra::GUI::ScreenBase {
public:
    /// The play screen that woke last.
    static eng::Handle<ScreenPlay> ScreenPlayInstance;

    /// Builds the clue rows and the character cards of a level.
    void LoadClues(const ClueConfig& config);
    /// Zoom slider and zoom back to 0.
    void SetZoomDef();

    static void ResetForTests() { ScreenPlayInstance = nullptr; }
};
