/*
 * Handles the choice between playing on and giving up after the hearts run out. Create opens the
 * popup and SetData puts it in its first state, with the play-on part visible and the give-up part
 * hidden. The gold and ad buttons both lead to PlayOn, which saves the record, restarts the hearts
 * on the play screen and closes. The give-up button instead counts its presses in exitTurn and
 * swaps the two parts before it quits.
 */
#include "play/popups/popup_out_of_lives.hpp"

#include "play/flow/play_analytics.hpp"
#include "play/flow/screen_play.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/helpers/utils.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"

eng::Handle<PopupOutOfLives> PopupOutOfLives::Instance;

namespace {
constexpr const char* kItemGold = "PlayOnGold";
constexpr const char* kPlacement = "PlayOnAd";
}  // namespace

void PopupOutOfLives::Create() {
    if (PopupOutOfLives* popup = popup_parts::OpenOnce(Instance, "PopupOutOfLives")) popup->SetData();
}

void PopupOutOfLives::SetData() {
    // Runs after kSoundDelay, when the popup or the sound manager may be gone, so both are looked
    // up at that point and the sound is skipped if either is missing.
    Utils::DoAction(
        this,
        [self = eng::Handle<PopupOutOfLives>(this)] {
            PopupOutOfLives* popup = self.GetLive();
            GameSoundManager* sounds = GameSoundManager::instance.GetLive();
            if (popup && sounds && popup->sound) sounds->PlaySound(popup->sound);
        },
        kSoundDelay);
    // Holding no extra life shows icons 0 and 1; holding one or more adds icon 2. Four extra lives
    // still show three icons, and an icon beyond the third would stay hidden.
    const size_t shown = popup_parts::MaterialCount(popup_parts::Record(), "ExtraLife") >= 1 ? 3 : 2;
    for (size_t i = 0; i < lifeIcons.size(); ++i) popup_parts::SetActive(lifeIcons[i].Get(), i < shown);
    popup_parts::SetActive(outOfLife.Get(), true);
    if (QuitLevelGroup* group = quitLevel.Get()) group->GetNode()->SetActive(false);
    SyncNetworkData();
}

void PopupOutOfLives::SyncNetworkData() {
    popup_parts::SetPrice(priceGoldPlayOn.Get(), ConfigManager::OtherConfig.GoldPricePlayOn);
    ShowBundle();
}

void PopupOutOfLives::OnPlayOnNormal() {
    if (IsClosing()) return;
    UserInfo* record = popup_parts::Record();
    const int64_t price = ConfigManager::OtherConfig.GoldPricePlayOn;
    if (price <= 0 || !UserInfoUtils::VerifyEnoughGold(record, price)) return;
    UserInfoUtils::AddGold(record, -price);
    // Called right after the gold is taken, because PlayOn does the broadcast and the save that
    // make the payment last.
    PlayOn();
    PlayAnalytics::SpendVirtualCurrency(kItemGold, "Gold", price);
    PlayAnalytics::ResourceLog(popup_parts::PassedLevel(), PlayAnalytics::Flow::Sink, kItemGold, "Gold", "Gold", price);
}

void PopupOutOfLives::OnPlayOnAds() {
    if (IsClosing()) return;
    popup_parts::ShowRewardedAd(kPlacement, [self = eng::Handle<PopupOutOfLives>(this)] {
        if (IsOpen(self)) self->PlayOn();
    });
}

// Shared end of the gold and the ad path; the caller must have settled the payment first. Without
// a live play screen no hearts are given, but the record is still saved and the popup closes.
void PopupOutOfLives::PlayOn() {
    popup_parts::Broadcast();
    popup_parts::Save();
    if (ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive()) screen->PlayOn(ScreenPlay::kDefaultHearts);
    OnClose();
}

void PopupOutOfLives::OnLetMeFail() {
    if (IsClosing()) return;
    QuitLevelGroup* group = quitLevel.Get();
    // The first press makes it 1, swaps the parts and returns with the popup open. The second
    // makes it 2 and falls through to OnQuit. Closing then blocks further presses, so the losses
    // are not applied again.
    if (++exitTurn == 1) {
        popup_parts::SetActive(outOfLife.Get(), false);
        // A missing group does not shorten the path: the first press still hides the play-on part,
        // and the second just closes.
        if (group) {
            group->GetNode()->SetActive(true);
            group->SetData();
        }
        return;
    }
    if (group) group->OnQuit();
    OnClose();
}
