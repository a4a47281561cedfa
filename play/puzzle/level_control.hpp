#pragma once
// LevelControl: the root of a level. When it starts it reads the level's clue list from the clue
// table, hands it to the play screen and builds the map from character name to seat that every
// later step uses; it runs the idle ticker and plays the end poses.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/transient.hpp"
#include "engine/json/ordered_map.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "play/puzzle/seat.hpp"
#include "player/config/config_records.hpp"

class LevelControl : public eng::Component {
public:
    /// The level that woke last; absent once that level is gone.
    static eng::Handle<LevelControl> LevelControlInstance;

    /// The clue JSON: a design copy in the level, replaced by the table's text at start.
    std::string ClueJSON;
    /// Idle period in seconds.
    float intervalTriggerRelax = 5;

    const ::ClueConfig& ClueConfig() const { return *clueConfig; }
    /// False when the clue entry was missing or not a clue list (the level cannot be played).
    bool HasValidClues() const { return *cluesValid; }
    const eng::OrderedMap<std::string, eng::Handle<Seat>>& SeatDics() const { return *seatDics; }

    /// Reads the clue entry of the current level or chapter and hands it to the play screen.
    void LoadCluesConfig();
    /// Rebuilds the name-to-seat map and the count of seats to fill.
    void GetSeats();
    /// The map's seat for `character`, or null.
    Seat* GetSeat(const std::string& character) const;
    /// Pulses the seat of `name` when the map has it.
    void TweenCharacterClue(const std::string& name);
    void TriggerVitory();
    void TriggerLose();

    /// The key of the clue entry for the current level or chapter.
    static std::string ClueKey();
    /// Parses a clue entry; none (with an error naming `key`) when it is not a clue list.
    static std::optional<::ClueConfig> ParseClues(const std::string& key, const std::string& json);

protected:
    void Awake() override { LevelControlInstance = this; }
    void Start() override;
    void Update() override;

private:
    eng::Transient<::ClueConfig> clueConfig;
    eng::Transient<bool> cluesValid;
    eng::Transient<eng::OrderedMap<std::string, eng::Handle<Seat>>> seatDics;
    eng::Transient<std::vector<eng::Handle<Seat>>> seats;
    eng::Transient<bool> stopTriggerAnimAva;
    eng::Transient<float> tick;

    void EndPoses(bool victory);
};
