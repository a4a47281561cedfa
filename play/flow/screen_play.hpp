#pragma once
// ScreenPlay: the screen of a running level and the hub through which the puzzle's parts talk
// (the level hands it the clue list, clue rows report tapped names, cards report placements),
// and where the win test runs after every placement.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/legacy_animation.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "engine/core/transient.hpp"
#include "engine/ui/widgets/slider.hpp"
#include "play/flow/ui_health_views.hpp"
#include "play/play_enums.hpp"
#include "play/puzzle/name_set.hpp"
#include "play/puzzle/seat.hpp"
#include "play/puzzle/ui_character_views.hpp"
#include "play/puzzle/ui_clue.hpp"
#include "play/puzzle/ui_using_powerup.hpp"
#include "meta/lobby/ui_feature_button.hpp"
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
    /// One level label per level mode, index = mode.
    std::vector<eng::Handle<eng::Text>> levelLb;
    eng::Handle<eng::Slider> zoomSlider;
    /// Holds the zoom slider; shown from level index 100 on.
    eng::Handle<eng::Node> zoomGadget;
    /// The feature buttons under the screen, gathered once.
    std::vector<eng::Handle<UIFeatureButton>> allFeatures;
    bool getAllFeatures = false;
    /// Clips "ScreenPlay_In" and "ScreenPlay_Out".
    eng::Handle<eng::LegacyAnimation> anim;
    /// World units taken off the play cameras' size.
    float Zoom = 0;
    /// The zoom slider's previous value.
    float zoomPre = 0;
    static constexpr float kZoomPerStep = 0.4f;
    /// Level index from which the zoom slider shows.
    static constexpr int kZoomFromLevelIndex = 100;
    /// Hearts a level starts with before the extra lives.
    static constexpr int kDefaultHearts = 2;

    /// Opening for a new level: the strip cleared, the labels, the hearts, the feature buttons,
    /// the camera fit, the zoom slider from level index 100 on, then "ScreenPlay_In".
    void OnActive() override;
    /// The strip cleared, the level labels by mode, the hearts row with two hearts.
    void LoadNewGame();
    /// Every label shows "Lv.{0}"; only the label of the level's mode is shown.
    void SetLevelLbCampaign();
    /// Every label shows the chapter's name; only label 0 is shown.
    void SetLevelLbStory();
    /// Each feature button under the screen checks its unlock level.
    void CheckAllFeatures();
    void MoveIn();
    /// The exit clip, played by the end-of-level popup.
    void MoveOut();
    /// The hearts row rebuilt with `life` hearts plus the extra lives.
    void PlayOn(int life);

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

    /// The settings button: the settings popup.
    void OnSetting();
    /// The no-ads button: the no-ads offer popup, with no callback.
    void OnRemoveAd();
#if ZG_DEVELOPER_TOOLS
    /// The developer cheat panel.
    void OnCheat();
    /// Opens the cheat panel; installed by the developer tools.
    static std::function<void()> openCheat;
#endif
    /// Open the settings popup and the no-ads offer; installed by those features.
    static std::function<void()> openSettings;
    static std::function<void()> openRemoveAds;

    /// Registers the template "UI/Screens/ScreenPlay" (it replaces a placeholder of that path).
    static void RegisterTemplate();
    /// The instance and the hooks back to their defaults.
    static void ResetForTests();

protected:
    void Awake() override { ScreenPlayInstance = this; }

private:
    eng::Transient<bool> levelWon_;
};
