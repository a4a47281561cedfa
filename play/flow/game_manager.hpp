#pragma once
// GameManager: the scene's level loader. It keeps the play mode, the current story chapter, the
// node under which the live level hangs and the per-level counters the analytics report.

#include <cstdint>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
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

    /// The instance and the counters back to their defaults.
    static void ResetForTests();

protected:
    void Awake() override;
};
