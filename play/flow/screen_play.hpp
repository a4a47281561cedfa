#pragma once
// ScreenPlay: the screen of a running level and the hub through which the puzzle's parts talk
// (the level hands it the clue list, clue rows report tapped names, cards report placements),
// and where the win test runs after every placement.

#include <string>

#include "engine/scene/object.hpp"
#include "engine/core/transient.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "play/flow/ui_health_views.hpp"
#include "play/play_enums.hpp"
#include "play/puzzle/name_set.hpp"
#include "play/puzzle/seat.hpp"
#include "play/puzzle/ui_character_views.hpp"
#include "play/puzzle/ui_clue.hpp"
#include "play/puzzle/ui_using_powerup.hpp"
#include "player/config/config_records.hpp"
#include "ui_framework/screens/screen_base.hpp"

class ScreenPlay : public Zembra::GUI::ScreenBase {
public:
    /// The play screen that woke last.
    static eng::Handle<ScreenPlay> ScreenPlayInstance;

    eng::Handle<UICharacterViews> characterViews;
    eng::Handle<UIClueViews> clueViews;
    eng::Handle<UIHealthViews> healthViews;
    eng::Handle<UIUsingPowerup> usingPowerup;
    eng::Handle<eng::Slider> zoomSlider;
    /// World units taken off the play cameras' size.
    float Zoom = 0;
    /// The zoom slider's previous value.
    float zoomPre = 0;
    static constexpr float kZoomPerStep = 0.4f;

    /// Builds the clue rows (which have the cards made), then readies the card strip.
    void LoadClues(const ClueConfig& config);
    /// Adds each name to the card strip.
    void AddCharacterName(const NameSet& names);
    /// Makes the cards of the names gathered from the clue rows.
    void InitAllUICharacter();
    /// Zoom slider and zoom back to 0.
    void SetZoomDef();
    /// The zoom slider moved: the board first moves back toward the centre when zooming out,
    /// then the zoom takes value x 0.4 and the pan limits follow.
    void OnZoom(eng::Slider* slider);
    /// Moves the level root toward the origin, keeping value / maximum of its distance.
    void MoveBackRootLevel(eng::Slider* slider);
    /// A name tapped in a clue: its card and its seat pulse, with a short vibration.
    void SelectCharacterByNameText(const std::string& name);
    /// A character placed: every row that has it to place records it, then the win test runs,
    /// then the rows are sorted.
    void SetCharacterClueDone(const std::string& name);
    /// The win test: when every clue is finished, the win is logged and the end popup opens,
    /// once per level (a later placement, by the eraser say, finds the level already won).
    void CheckLevelComplete();
    /// True once the current level was won.
    bool LevelWon() const { return *levelWon_; }
    void ScrollClueViewToHead();
    /// The in-use banner of a power-up.
    void ShowUIUsePowerup(PowerUp kind);
    void HideUIUsePowerup();
    /// Moves a card under the strip's holder of seated cards.
    void SetSeatHolder(UICharacter* c);
    /// A wrong drop on `seat`: one heart flies from it and breaks.
    void BreakHeat(Seat* seat);
    /// A power-up filled the seat of `character`: its card is seated.
    void DoneSeatHideUI(const std::string& character);

    static void ResetForTests() { ScreenPlayInstance = nullptr; }

protected:
    void Awake() override { ScreenPlayInstance = this; }

private:
    eng::Transient<bool> levelWon_;
};
