/*
 * Turns giving up a level into warnings first and losses later. SetData reads the record, sets the
 * two loss flags and builds the warning list that Show reveals. OnQuit relies on the extra-life
 * flag from that earlier pass, so SetData has to run before it. The static quitLevel is shared by
 * all groups, so quitting through one popup also blocks the other for the same level.
 */
#include "play/popups/quit_level_group.hpp"

#include "play/flow/game_manager.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/popups/popup_end_game.hpp"
#include "play/popups/popup_out_of_lives.hpp"
#include "play/popups/popup_parts.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/utils.hpp"

eng::Handle<LevelControl> QuitLevelGroup::quitLevel;

namespace {

constexpr const char* kExtraLife = "ExtraLife";

bool InStory() {
    const GameManager* manager = GameManager::GameManagerInstance.Get();
    return manager && manager->GameMode == GameMode::Story;
}

}  // namespace

bool QuitLevelGroup::CheckLoseJackpotStreak() {
    // Zero already counts as a running streak; a negative value means there is none to lose.
    return UserInfoUtils::GetLevelJackpotStreak(popup_parts::Record()) >= 0;
}

bool QuitLevelGroup::CheckLoseExtraLife() { return popup_parts::MaterialCount(popup_parts::Record(), kExtraLife) > 0; }

void QuitLevelGroup::SetData() {
    warningShow.clear();
    isLoseJackpotStreak = CheckLoseJackpotStreak();
    if (isLoseJackpotStreak)
        if (eng::Text* label = streakLevelLb.Get())
            label->SetText(std::to_string(UserInfoUtils::GetLevelJackpotStreak(popup_parts::Record())));
    isLoseExtraLife = CheckLoseExtraLife();
    // In a story chapter the flags are still set, but their warnings are left out.
    if (!InStory()) {
        if (isLoseJackpotStreak) warningShow.push_back(jackpotStreak);
        if (isLoseExtraLife) warningShow.push_back(extraLife);
    }
    // Added in every mode, so the list is never empty. It comes last: third in a campaign level
    // with both other losses, shown after 2 x 0.15 = 0.3 s, and at once when it stands alone.
    warningShow.push_back(energy);
    Show();
}

void QuitLevelGroup::Show() {
    for (size_t i = 0; i < warningShow.size(); ++i) {
        eng::Handle<eng::Node> warning = warningShow[i];
        if (i == 0) {
            popup_parts::SetActive(warning.Get(), true);
            continue;
        }
        Utils::DoAction(
            this, [warning] { popup_parts::SetActive(warning.GetLive(), true); },
            kWarningInterval * static_cast<float>(i));
    }
}

void QuitLevelGroup::OnQuit() {
    // The losses of a level are taken once, however many presses reach here.
    const eng::Handle<LevelControl> level = LevelControl::LevelControlInstance;
    // The Live test matters when there is no level: both handles may then be null and equal, which
    // would wrongly block the quit.
    if (level.Live() && quitLevel == level) return;
    quitLevel = level;
    UserInfo* record = popup_parts::Record();
    // Taken in a story chapter too, although only the campaign lists it.
    if (isLoseExtraLife) UserInfoUtils::AddMaterial(record, kExtraLife, -1);
    // Energy is taken only when some is left, so a value of 3 becomes 2 and 0 stays 0.
    if (const GTTG* energyValue = popup_parts::Energy(record); energyValue && energyValue->Val > 0) {
        UserInfoUtils::AddGTTG(record, popup_parts::kEnergy, -1);
        popup_parts::Save();
        popup_parts::Broadcast();
    }
    PopupEndGame::Create(false);
    if (PopupOutOfLives* popup = PopupOutOfLives::Instance.GetLive()) popup->OnClose();
    LogFailure();
}

void QuitLevelGroup::LogFailure() {
    const int seconds = GameManager::GetPlayTime();
    const int powerUps = GameManager::GetPowerUpUse();
    const int total = GameManager::GetTotalChar();
    const int complete = GameManager::GetCompletedChar();
    if (InStory()) {
        // InStory returned true, which proves the manager exists, so it is used here without a
        // null check.
        PlayAnalytics::StoryFail(GameManager::StoryPanelName(), GameManager::GameManagerInstance->ShortStoryNameCurrent,
                                 total, complete, powerUps, seconds);
        return;
    }
    // The count of passed levels doubles as the zero-based index of the level being played: with 4
    // passed, index 4 selects the mode and level 5 is logged.
    const int index = popup_parts::PassedLevel();
    PlayAnalytics::LevelFail(index + 1, total, complete, powerUps, seconds);
    PlayAnalytics::LevelLog(index + 1, seconds, 0, ConfigManager::GetLevelMode(GameManager::LevelMode(index)), false);
}
