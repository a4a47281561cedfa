/*
 * Connects a level's seats with its clue text and drives the seats' animations. Start loads the
 * clues first, then maps the seats, and afterwards prepares the view; Update makes a random
 * occupied seat play its idle animation at intervals. The stop flag links these phases: loading
 * clues clears it and the end poses set it, which silences the idle ticker. Seats are held through
 * handles, so one that has been destroyed is skipped rather than dereferenced.
 */
#include "play/puzzle/level_control.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/json/json.hpp"
#include "engine/scene/time.hpp"
#include "play/flow/game_manager.hpp"
#include "play/flow/level_area_safe.hpp"
#include "play/flow/screen_play.hpp"
#include "play/puzzle/game_control.hpp"
#include "player/localisation/localization.hpp"
#include "player/session/game_client.hpp"
#include "ui_framework/helpers/utils.hpp"

eng::Handle<LevelControl> LevelControl::LevelControlInstance;

namespace {

// CurLevel counts from zero and clue keys from one, so a stored 0 yields "Clue_L1". Without a
// client, user record or progress the first level is assumed.
int CurrentLevelNumber() {
    const GameClient* client = GameClient::Instance.Get();
    if (!client || !client->UInfo || !client->UInfo->Progress) return 1;
    return client->UInfo->Progress->CurLevel + 1;
}

}  // namespace

std::string LevelControl::ClueKey() {
    const GameManager* manager = GameManager::GameManagerInstance.Get();
    if (manager && manager->GameMode == GameMode::Story) return "Clue_" + manager->ShortStoryNameCurrent;
    return "Clue_L" + std::to_string(CurrentLevelNumber());
}

std::optional<::ClueConfig> LevelControl::ParseClues(const std::string& key, const std::string& json) {
    const auto json_value = eng::ParseJson(json);
    std::optional<::ClueConfig> parsed;
    // Valid JSON of another shape, such as an array or a bare string, is turned away here and
    // reported by the same error as text that does not parse.
    if (json_value && json_value->is_object()) parsed = eng::FromJson<::ClueConfig>(*json_value);
    if (!parsed) eng::Log::Error("LevelControl: the clue entry \"" + key + "\" is missing or is not a clue list");
    return parsed;
}

void LevelControl::Start() {
    LoadCluesConfig();
    GetSeats();
    if (ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive()) screen->SetZoomDef();
    // The callback is tested when the delay of two frames has passed, not when it is scheduled, so
    // one that is set in the meantime still runs.
    Utils::DoActionDelayFrame(this, [] {
        if (play::LevelAreaSafe::GetBoundBegin) play::LevelAreaSafe::GetBoundBegin();
    }, 2);
    if (GameControl* control = GameControl::GameControlInstance.GetLive()) control->ShowBlackPanel(false);
}

void LevelControl::LoadCluesConfig() {
    const std::string key = ClueKey();
    ClueJSON = Localization::Get(key);
    *stopTriggerAnimAva = false;
    if (GameControl* control = GameControl::GameControlInstance.GetLive()) control->ShowBlackPanelVictory(false);
    // On failure an empty config replaces the previous one, so no clues of an earlier load remain,
    // and the early return below keeps that empty list from reaching the play screen.
    std::optional<::ClueConfig> parsed = ParseClues(key, ClueJSON);
    *cluesValid = parsed.has_value();
    *clueConfig = parsed.value_or(::ClueConfig{});
    if (!*cluesValid) {
        if (GameManager* manager = GameManager::GameManagerInstance.GetLive()) manager->LevelUnplayable(key);
        return;
    }
    if (ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive()) screen->LoadClues(*clueConfig);
}

// Inactive seats are included. The first seat with a given Character gets the map entry, and trap
// seats share the key "". The count of seats to fill is taken outside that test, so an empty seat
// counts even when its name is already mapped.
void LevelControl::GetSeats() {
    seatDics->clear();
    int32_t toFill = 0;
    for (Seat* seat : GetComponentsInChildren<Seat>(true)) {
        if (!seatDics->contains(seat->Character)) seatDics->emplace(seat->Character, eng::Handle<Seat>(seat));
        if (seat->isEmpty) ++toFill;
    }
    GameManager::totalChar = toFill;
}

Seat* LevelControl::GetSeat(const std::string& character) const {
    auto it = seatDics->find(character);
    return it == seatDics->end() ? nullptr : it->second.Get();
}

void LevelControl::TweenCharacterClue(const std::string& name) {
    if (Seat* seat = GetSeat(name)) seat->TweenCharacter();
}

// The flag is set before the poses start so that Update cannot trigger an idle animation over
// them. Seats still empty are left out, having no character to pose.
void LevelControl::EndPoses(bool victory) {
    *stopTriggerAnimAva = true;
    if (GameControl* control = GameControl::GameControlInstance.GetLive()) control->ShowBlackPanelVictory(true);
    for (const auto& [name, handle] : *seatDics) {
        Seat* seat = handle.GetLive();
        if (!seat || seat->isEmpty) continue;
        if (victory)
            seat->TriggerAnimVictory();
        else
            seat->TriggerAnimLose();
    }
}

void LevelControl::TriggerVitory() { EndPoses(true); }
void LevelControl::TriggerLose() { EndPoses(false); }

void LevelControl::Update() {
    if (*stopTriggerAnimAva) return;
    *tick += eng::Time::DeltaTimeF();
    // Time accumulates until the period is reached and then restarts from zero, dropping the
    // excess: with a period of 5, a tick of 5.02 becomes 0, not 0.02. It also restarts when no
    // seat is occupied.
    if (*tick < intervalTriggerRelax) return;
    *tick = 0;
    seats->clear();
    for (const auto& [name, handle] : *seatDics)
        if (Seat* seat = handle.GetLive(); seat && !seat->isEmpty) seats->push_back(handle);
    if (seats->empty()) return;
    // The list size is passed as the upper bound, so this index relies on Range excluding it.
    if (Seat* pick = (*seats)[eng::Random::Range(0, static_cast<int>(seats->size()))].Get()) pick->TriggerAnimRelax();
}
