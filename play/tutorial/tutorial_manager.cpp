/*
 * Decides whether a tutorial is due, starts it and records its completion. The public methods are
 * thin entries that pass an id and a condition to one of three schemes: overlays tied to a fixed
 * level index, gifts tied to an unlock level, and feature popups opened through hooks. All share
 * the done list in the player record, read through IsDone and extended through RecordDone.
 * Starting never writes to that list, so completion must be reported by a separate call.
 */
#include "play/tutorial/tutorial_manager.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/tutorial/popup_unlock_booter.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/utils.hpp"

eng::Handle<TutorialManager> TutorialManager::Instance;
std::function<void()> TutorialManager::showDailyGift;
std::function<void()> TutorialManager::showExtraLife;
std::function<void()> TutorialManager::showUnlockStory;
std::function<void()> TutorialManager::showJoinTreasureClimb;

namespace {

constexpr float kGiftDelay = 0.8f;

// Looked up afresh on each call, so no pointer to the record is kept between calls. The result is
// null without a client or a record.
UserInfo* Record() {
    GameClient* client = GameClient::Instance.Get();
    return client ? client->UInfo.get() : nullptr;
}

/// The next campaign level's index, or none without a record.
std::optional<int> LevelIndex() {
    UserInfo* record = Record();
    if (!record || !record->Progress) return std::nullopt;
    return record->Progress->CurLevel;
}

/// True when the level number equals the unlock level of `feature`.
bool AtUnlockLevel(const std::string& feature) {
    // Unlock levels count from 1 and the index from 0, so an entry of 5 matches index 4. Equality
    // is required: at index 5 the feature is no longer due.
    const auto& requires_ = ConfigManager::OtherConfig.FeatureLevelRequires;
    const auto it = requires_.find(feature);
    const std::optional<int> index = LevelIndex();
    return it != requires_.end() && index && *index + 1 == it->second;
}

bool IsDone(int id) {
    const std::vector<int32_t> done = UserInfoUtils::GetTutorialData(Record()).CompleteIndexs;
    return std::find(done.begin(), done.end(), id) != done.end();
}

/// Appends `id` and saves; false (nothing changed) when it was already recorded.
bool RecordDone(int id) {
    UserInfo* record = Record();
    if (!record) return false;
    UserInfoUtils::TutorialData data = UserInfoUtils::GetTutorialData(record);
    // The check keeps each id in the list once, and the false result lets callers log the end of a
    // tutorial only the first time.
    if (std::find(data.CompleteIndexs.begin(), data.CompleteIndexs.end(), id) != data.CompleteIndexs.end())
        return false;
    // The id is added to a local copy, so nothing is stored until the save below.
    data.CompleteIndexs.push_back(id);
    UserInfoUtils::SaveTutorialData(record, data);
    return true;
}

}  // namespace

void TutorialManager::BeginOverlay(int id, int levelIndex, size_t index, const char* name) {
    // Without a record the level is empty, which differs from every number, so the method stops
    // here before the done list is read.
    if (LevelIndex() != levelIndex || IsDone(id)) return;
    if (index < Tutorials.size())
        if (TutorialBase* overlay = Tutorials[index].GetLive()) overlay->Begin();
    // The start is logged even when no overlay is live at `index`.
    PlayAnalytics::TutStart(id, name);
}

void TutorialManager::CompleteOverlay(int id, int levelIndex, size_t index, const char* name) {
    if (LevelIndex() != levelIndex) return;
    // Only the first completion is logged, for example as "Tut_1_End", while the overlay below is
    // hidden on repeated calls too.
    if (RecordDone(id)) PlayAnalytics::TutEnd(id, std::string(name) + "_End");
    if (index < Tutorials.size())
        if (TutorialBase* overlay = Tutorials[index].GetLive()) overlay->Complete();
}

void TutorialManager::BeginGift(int id, PowerUp kind) {
    if (!AtUnlockLevel(PopupUnlockBooter::CodeName(kind)) || IsDone(id)) return;
    // The action runs after this method has returned, so `kind` is captured by value. The start is
    // logged now, not when the popup opens.
    Utils::DoAction(this, [kind] { PopupUnlockBooter::Create(kind); }, kGiftDelay);
    PlayAnalytics::TutStart(id, "Tut_" + PopupUnlockBooter::CodeName(kind));
}

void TutorialManager::BeginFeature(int id, const char* feature, const std::function<void()>& show,
                                   const char* missing) {
    if (!AtUnlockLevel(feature) || IsDone(id)) return;
    // The hook is checked only once the tutorial is due, so a missing popup goes unreported at
    // other levels.
    if (!show) return void(NOT_YET_BUILT(missing));
    eng::CallLogged(std::string("TutorialManager: showing tutorial ") + std::to_string(id), show);
}

void TutorialManager::CompleteFeature(int id, const char* feature) {
    // Unlike overlays and gifts, feature tutorials log neither a start nor an end here, so the
    // result of RecordDone is not used.
    if (AtUnlockLevel(feature)) RecordDone(id);
}

void TutorialManager::Tutorial1() { BeginOverlay(1, 0, 0, "Tut_1"); }
// Level index 3 is level number 4, and the overlay is the second in Tutorials.
void TutorialManager::Tutorial2() { BeginOverlay(2, 3, 1, "Tut_2"); }
void TutorialManager::Tutorial_Hint() { BeginGift(3, PowerUp::Hint); }
void TutorialManager::Tutorial_Eraser() { BeginGift(4, PowerUp::Eraser); }
void TutorialManager::Tutorial_DailyGift() {
    BeginFeature(5, "DailyGift", showDailyGift, "PopupDailyGift (TutorialManager::showDailyGift)");
}
void TutorialManager::Tutorial_ExtraLife() {
    BeginFeature(6, "ExtraLife", showExtraLife, "PopupExtraLife (TutorialManager::showExtraLife)");
}
void TutorialManager::Tutorial_UnlockStory() {
    BeginFeature(7, "Stories", showUnlockStory, "PopupUnlockStory (TutorialManager::showUnlockStory)");
}
void TutorialManager::Tutorial_UnlockJackpotStreak() {
    BeginFeature(8, "TreasureClimb", showJoinTreasureClimb,
                 "PopupJoinTreasureClimb (TutorialManager::showJoinTreasureClimb)");
}

void TutorialManager::Complete_Tutorial1() { CompleteOverlay(1, 0, 0, "Tut_1"); }
void TutorialManager::Complete_Tutorial2() { CompleteOverlay(2, 3, 1, "Tut_2"); }

// The level is not checked, unlike in CompleteOverlay, so a claim counts whatever the current
// level is.
void TutorialManager::Complete_Hint() {
    if (RecordDone(3)) PlayAnalytics::TutEnd(3, "Tut_Hint_End");
}

void TutorialManager::Complete_Eraser() {
    if (RecordDone(4)) PlayAnalytics::TutEnd(4, "Tut_Eraser_End");
}

void TutorialManager::Complete_DailyGift() { CompleteFeature(5, "DailyGift"); }
void TutorialManager::Complete_ExtraLife() { CompleteFeature(6, "ExtraLife"); }
void TutorialManager::Complete_UnlockStory() { CompleteFeature(7, "Stories"); }
void TutorialManager::Complete_UnlockJackPotStreak() { CompleteFeature(8, "TreasureClimb"); }

// Calls Complete on the overlays, not on the tutorials, so nothing is recorded and an unfinished
// tutorial stays due.
void TutorialManager::HideAllTut() {
    for (const eng::Handle<TutorialBase>& handle : Tutorials)
        if (TutorialBase* overlay = handle.GetLive()) overlay->Complete();
}

// The hooks are static and outlive any manager, so they are cleared here along with the instance.
void TutorialManager::ResetForTests() {
    Instance = nullptr;
    showDailyGift = nullptr;
    showExtraLife = nullptr;
    showUnlockStory = nullptr;
    showJoinTreasureClimb = nullptr;
}
