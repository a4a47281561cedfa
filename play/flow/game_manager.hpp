#pragma once
// GameManager: the scene's level loader. It keeps the play mode, the current story chapter, the
// node under which the live level hangs and the per-level counters the analytics report.

#include <cstdint>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "play/play_enums.hpp"

class GameManager : public eng::Component {
public:
    /// The single loader; a second copy destroys its own node when it wakes.
    static eng::Handle<GameManager> GameManagerInstance;

    /// Parent of the live level.
    eng::Handle<eng::Node> levelRoot;
    ::GameMode GameMode = ::GameMode::Campaign;
    /// The current story chapter; "" in the campaign.
    std::string ShortStoryNameCurrent;

    /// Game time (seconds) when the level started.
    static float levelStartTime;
    /// Power-ups consumed in this level.
    static int32_t powerUpUse;
    /// Seats to fill in this level (set by the level).
    static int32_t totalChar;
    /// Correct placements in this level (counted by the seats).
    static int32_t completedChar;

    eng::Node* LevelRoot() const { return levelRoot.Get(); }

    /// The level's clue entry `key` is missing or unreadable: reports it and leaves the level
    /// without spending energy.
    void LevelUnplayable(const std::string& key);

    /// Energy to start a campaign level: unlimited time left, or energy above 0 (stored values only).
    static bool CheckTheLuc();
    /// Starts the campaign level at the player's progress behind the transition.
    static void LoadLevel();
    /// Starts a story chapter at once; "Retry" reloads the current chapter.
    static void LoadStory(const std::string& shortStoryName);
#if ZG_DEVELOPER_TOOLS
    /// Developer loader: "L..." loads "Level/...", "S..." loads "Stories/...", other names nothing.
    static void LoadLevelCheat(const std::string& levelName);
#endif
    /// Tries the in-level tutorials in order.
    static void ShowTutorial();
    static void ResetAnalyticVarible();
    /// Whole seconds of game time since the level started.
    static int GetPlayTime();
    static void UsePowerUp() { ++powerUpUse; }
    static int GetPowerUpUse() { return powerUpUse; }
    static void SetCompletedChar() { ++completedChar; }
    static int GetCompletedChar() { return completedChar; }
    static int GetTotalChar() { return totalChar; }
    static void SetTotalChar(int n) { totalChar = n; }
    /// The level mode of level index `index` (0 outside `LevelsMode`).
    static int LevelMode(int index);

    /// Waits one frame, then unloads the assets nothing holds any more.
    eng::Routine UnloadLater();

    /// The story name shown by the open story panel ("" without one).
    static std::string StoryPanelName();

    /// The instance and the counters back to their defaults.
    static void ResetForTests();

protected:
    void Awake() override;
    /// Starts the device's vibration service (the player's vibration switch).
    void Start() override;

private:
    /// Empties the level root, opens the play screen and instantiates `path` under the root.
    void OpenLevel(const std::string& path);
};
