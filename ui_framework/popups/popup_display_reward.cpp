/*
 * Counts a reward's gold into the resource bar with one timed routine. Create removes the popup
 * held in Instance, builds a new one and starts Sequence on it. Sequence starts two SoundLoop
 * routines that run beside it, then waits, refreshes the bar and closes the popup.
 */
#include "ui_framework/popups/popup_display_reward.hpp"

#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "player/session/game_client.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/effects/spawn_resource_controller.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"
#include "ui_framework/widgets/resource_bar.hpp"

eng::Handle<PopupDisplayReward> PopupDisplayReward::Instance;

void PopupDisplayReward::Create(const GeneralReward& reward) {
    if (PopupDisplayReward* open = Instance.Get()) eng::Destroy(open->GetNode());
    // Cleared before the build, so a failed Create leaves no handle to the popup just destroyed.
    Instance = nullptr;
    PopupDisplayReward* popup = GamePopupManager::Create<PopupDisplayReward>("PopupDisplayReward");
    if (!popup) return;
    Instance = popup;
    popup->reward = reward;
    popup->StartRoutine(popup->Sequence());
}

void PopupDisplayReward::OnClose() { GamePopupBase::OnClose(); }

eng::Routine PopupDisplayReward::Sequence() {
    int64_t total = 0;
    ResourceBar* bar = ResourceBar::instance.Get();
    if (const auto gold = reward.find(CardReward::GOLD_CARD); gold != reward.end()) {
        total = gold->second;
        GameClient* client = GameClient::Instance.Get();
        const int64_t now = UserInfoUtils::GetCurrentGold(client ? client->UInfo.get() : nullptr);
        // The record is taken to hold the reward already: with 1500 gold recorded and 200 granted,
        // the counter goes back to 1300.
        if (ResourceDisplay* display = bar ? bar->goldDisplay.Get() : nullptr) display->UpdateValue(now - total, true);
    }
    if (total >= 1) {
        if (SpawnResourceController* controller = SpawnResourceController::instance.Get()) controller->SpawnGold(total);
        StartRoutine(SoundLoop(goldAppear, kGoldAppearStart, goldAppearInterval));
        StartRoutine(SoundLoop(goldClaim, kGoldClaimStart, goldClaimInterval));
        co_await eng::WaitForSecondsRealtime(kAfterSpawnWait);
    }
    co_await eng::WaitForSecondsRealtime(kCountWait);
    // The bar is looked up again because it may have been destroyed during the waits.
    if (ResourceBar* live = ResourceBar::instance.Get()) live->SyncNetworkData();
    co_await eng::NextFrame();
    OnClose();
}

eng::Routine PopupDisplayReward::SoundLoop(std::shared_ptr<eng::AudioClip> clip, float first, float every) {
    co_await eng::WaitForSecondsRealtime(first);
    // The first play has no extra gap: a start of 0.2 and an interval of 0.1 give plays at 0.2,
    // 0.3 and so on up to 0.7.
    for (int play = 0; play < kSoundPlays; ++play) {
        if (play > 0) co_await eng::WaitForSecondsRealtime(every);
        if (GameSoundManager* sound = GameSoundManager::instance.Get(); sound && clip) sound->PlaySound(clip, 1);
    }
}
