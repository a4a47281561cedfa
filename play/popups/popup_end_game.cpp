/*
 * Shows the result of a level and carries out the player's choice of what comes next. SetData
 * works out the gold, reports the result to the level and the client, and picks the groups to
 * show. The continue and home buttons store an action in OnCloseAction and call OnClose, which
 * waits a second, hands the action to the client and closes the popup. Retry hands its action over
 * at once and closes through CloseLater. The shared leaving_ flag keeps a second choice from
 * starting while the first is under way.
 */
#include "play/popups/popup_end_game.hpp"

#include <utility>

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "meta/lobby/ui_feature_button.hpp"
#include "play/flow/game_manager.hpp"
#include "play/flow/play_analytics.hpp"
#include "play/flow/screen_play.hpp"
#include "play/popups/popup_more_energy.hpp"
#include "play/popups/popup_transition.hpp"
#include "play/puzzle/level_control.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/game_client.hpp"
#include "player/session/session_hooks.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/effects/spawn_resource_controller.hpp"
#include "ui_framework/helpers/utils.hpp"
#include "ui_framework/popups/common/popup_message.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/popup_display_reward.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"

eng::Handle<PopupEndGame> PopupEndGame::Instance;
std::string PopupEndGame::BattlePassKey;
std::function<void()> PopupEndGame::showStoryPanels;

namespace {

constexpr float kCloseDelay = 1;
// Multiplies both the amount on the rewarded button's label and the gold paid: 20 becomes 100.
constexpr int32_t kRewardFactor = 5;
constexpr const char* kRewardPlacement = "ContinueX5Reward";
constexpr const char* kTicket = "StoryTicket";

GameClient* Session() { return GameClient::Instance.Get(); }
UserInfo* Record() {
    GameClient* client = Session();
    return client ? client->UInfo.get() : nullptr;
}

// Without a manager the level counts as a campaign one.
int32_t CurrentMode() {
    const GameManager* manager = GameManager::GameManagerInstance.Get();
    return manager && manager->GameMode == GameMode::Story ? GameClient::kModeStory : GameClient::kModeCampaign;
}

// The entry `index` of `table`, or 0 outside it.
int32_t Entry(const std::vector<int32_t>& table, int64_t index) {
    return index >= 0 && index < static_cast<int64_t>(table.size()) ? table[static_cast<size_t>(index)] : 0;
}

// The gold a win pays: by the campaign level's mode, or the fixed story gold for a chapter not
// yet completed.
int32_t WinGold(int32_t mode, int32_t levelIndex) {
    const OtherConfig& config = ConfigManager::OtherConfig;
    if (mode == GameClient::kModeCampaign) {
        if (levelIndex < 0 || levelIndex >= static_cast<int32_t>(config.LevelsMode.size())) return 0;
        // The level's mode is itself an index: a level of mode 2 pays LevelRewards[2], and a
        // negative mode pays nothing.
        const int32_t levelMode = config.LevelsMode[static_cast<size_t>(levelIndex)];
        return levelMode >= 0 ? Entry(config.LevelRewards, levelMode) : 0;
    }
    GameClient* client = Session();
    return client && client->ShouldClaimGoldStory() ? Entry(config.LevelRewards, 1) : 0;
}

void SetShown(const eng::Handle<eng::Node>& node, bool shown) {
    if (eng::Node* n = node.Get()) n->SetActive(shown);
}

void ShowStoryPanels() {
    if (!PopupEndGame::showStoryPanels)
        return void(NOT_YET_BUILT("StoryPanel and PopupShortStory (PopupEndGame::showStoryPanels)"));
    eng::CallLogged("PopupEndGame::showStoryPanels", PopupEndGame::showStoryPanels);
}

// OnClose opens a transition before this runs, so it is closed here, after the home screen has
// been opened.
void GoHome() {
    GameScreenManager::OpenScreen(ScreenType::ScreenHome);
    if (PopupTransition* transition = PopupTransition::Instance.GetLive()) transition->CloseManual();
}

// Grants the continue's reward and shows it, then leaves for the home screen.
void ClaimAndGoHome(int32_t gold, int32_t levelIndex, int32_t mode) {
    UserInfo* record = Record();
    GeneralReward reward;
    reward.AddGold(gold);
    if (mode == GameClient::kModeCampaign) {
        const OtherConfig& config = ConfigManager::OtherConfig;
        if (UIFeatureButton::CheckUnlock(FeatureType::Stories)) {
            reward.MergeReward(config.StoryTicketReward);
            if (SpawnResourceController* spawn = SpawnResourceController::instance.GetLive())
                spawn->SpawnTools(kTicket, config.StoryTicketReward.Amount(kTicket));
        }
        // The keys count levels from 1: levelIndex 9 looks up "Level_10".
        const auto avatar = config.AvaUnlockByLevels.find("Level_" + std::to_string(levelIndex + 1));
        if (avatar != config.AvaUnlockByLevels.end()) {
            reward.MergeReward(avatar->second);
            SessionHooks::QueueNewAvatar(avatar->second);
        }
    }
    // The reason text keeps the zero-based index, so the level with key "Level_10" is recorded as
    // "claim_win_L9".
    UserInfoUtils::TraThuong(record, &reward, "claim_win_L" + std::to_string(levelIndex));
    PopupDisplayReward::Create(reward);
    if (mode == GameClient::kModeStory) ShowStoryPanels();
    GoHome();
}

}  // namespace

void PopupEndGame::ResetForTests() {
    Instance = nullptr;
    BattlePassKey.clear();
    showStoryPanels = nullptr;
}

// A second call while a popup is live does nothing, so the first result stands.
void PopupEndGame::Create(bool isWin) {
    if (Instance.Live()) return;
    PopupEndGame* popup = GamePopupManager::Create<PopupEndGame>("PopupEndGame");
    if (!popup) return;
    Instance = popup;
    popup->SetData(isWin);
}

void PopupEndGame::SetData(bool win) {
    goldReward = 0;
    *mode_ = CurrentMode();
    LevelControl* level = LevelControl::LevelControlInstance.GetLive();
    if (win) {
        if (GameSoundManager* sound = GameSoundManager::instance.GetLive(); sound && winSound) sound->PlaySound(winSound);
        if (level) level->TriggerVitory();
        const UserInfo* record = Record();
        // Read, like the gold below, before EndGame is called, so neither depends on what that
        // call does to the record.
        levelIndex = record && record->Progress ? record->Progress->CurLevel : 0;
        goldReward = WinGold(*mode_, levelIndex);
        if (goldReward > 0) {
            if (eng::Text* label = rewardGoldClaim.Get()) label->SetText(std::to_string(goldReward));
            if (eng::Text* label = rewardGoldClaimX3.Get())
                label->SetText(std::to_string(int64_t{goldReward} * kRewardFactor));
        }
        for (const eng::Handle<eng::Node>& firework : phaoBongs) SetShown(firework, true);
    } else if (level) {
        level->TriggerLose();
    }
    // A loss leaves goldReward at 0, so noGoldGroup is the one activated then too.
    SetShown(noGoldGroup, goldReward <= 0);
    SetShown(hasGoldGroup, goldReward > 0);
    if (GameClient* client = Session()) client->EndGame(win, *mode_);
    SetShown(winGroup, win);
    SetShown(loseGroup, !win);
    if (ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive()) screen->MoveOut();
}

std::function<void()> PopupEndGame::ContinueAction() const {
    // Copies the values instead of capturing the popup, which may be gone by the time the client
    // runs the action.
    return [gold = goldReward, index = levelIndex, mode = *mode_] { ClaimAndGoHome(gold, index, mode); };
}

// Logs goldReward as it stands at the call, so after a rewarded video this is the multiplied
// amount.
void PopupEndGame::LogContinue(const std::string& itemType) const {
    PlayAnalytics::EarnVirtualCurrency("Gold", goldReward);
    PlayAnalytics::ResourceLog(UserInfoUtils::GetCurrentPassedLevel(Record()), PlayAnalytics::Flow::Source, itemType,
                               "Gold", "Gold", goldReward);
}

void PopupEndGame::OnContinueNormal() {
    // Without this check a press during the closing delay would replace the stored action and log
    // the claim twice.
    if (Leaving()) return;
    *OnCloseAction = ContinueAction();
    OnClose();
    LogContinue("ContinueNormal");
}

void PopupEndGame::OnContinueX3Reward() {
    if (Leaving()) return;
    if (!GameAds::IsCanShowVideo(kRewardPlacement)) {
        Zembra::GUI::PopupMessage::Create(Zembra::GUI::MessagePopupType::TEXT, Localization::Get("AdNotReady"));
        return;
    }
    // The video may outlast the popup, so the callback holds a handle and not `this`.
    eng::Handle<PopupEndGame> self(this);
    GameAds::ShowVideoAds(
        [self] {
            PopupEndGame* popup = self.GetLive();
            // Checked again because another button may have been used between the request and this
            // callback.
            if (!popup || popup->Leaving()) return;
            // Has to come before ContinueAction, which copies goldReward into the action.
            popup->goldReward *= kRewardFactor;
            *popup->OnCloseAction = popup->ContinueAction();
            popup->OnClose();
            popup->LogContinue("ContinueX3Reward");
        },
        {}, {}, kRewardPlacement);
}

void PopupEndGame::OnRetry() {
    if (Leaving()) return;
    // Returns before leaving_ is set, so the popup stays usable and the player can retry after
    // getting energy.
    if (!GameManager::CheckTheLuc()) {
        PopupMoreEnergy::Create();
        return;
    }
    *leaving_ = true;
    // A story is reloaded from inside a transition's callback, while a campaign level is loaded
    // directly.
    std::function<void()> retry;
    if (*mode_ == GameClient::kModeStory)
        retry = [] { PopupTransition::Create(0, [] { GameManager::LoadStory("Retry"); }, true); };
    else
        retry = [] { GameManager::LoadLevel(); };
    if (GameClient* client = Session()) client->OnAfterPopupEndGame(std::move(retry));
    // OnClose would return at once here because leaving_ is already set, so the delayed close has
    // its own method.
    CloseLater();
}

void PopupEndGame::OnHome() {
    if (Leaving()) return;
    // The claim action opens the story panels itself; this path stores only GoHome, which neither
    // opens them nor grants gold, so they are scheduled here.
    if (*mode_ == GameClient::kModeStory) Utils::DoAction(this, ShowStoryPanels, kCloseDelay);
    *OnCloseAction = GoHome;
    OnClose();
}

// Covers the screen with a transition first and does the real closing kCloseDelay later.
// OnCloseAction is read only at that point, so callers may set it just before this call and must
// not change it afterwards.
void PopupEndGame::OnClose() {
    if (*leaving_ || IsClosing()) return;
    *leaving_ = true;
    PopupTransition::Create(0, {}, false);
    eng::Handle<PopupEndGame> self(this);
    Utils::DoAction(this, [self] {
        PopupEndGame* popup = self.GetLive();
        if (!popup) return;
        // Moved out while the popup still exists, since the action is stored in it.
        std::function<void()> action = std::move(*popup->OnCloseAction);
        if (GameClient* client = Session()) client->OnAfterPopupEndGame(std::move(action));
        // The qualified name reaches the base class; a plain OnClose would stop at the leaving_
        // check.
        popup->GamePopupBase::OnClose();
    }, kCloseDelay);
}

// Used by OnRetry: the same delay and base close as OnClose, but with no transition and no stored
// action, because the retry has already been handed to the client.
void PopupEndGame::CloseLater() {
    eng::Handle<PopupEndGame> self(this);
    Utils::DoAction(this, [self] {
        if (PopupEndGame* popup = self.GetLive()) popup->GamePopupBase::OnClose();
    }, kCloseDelay);
}
