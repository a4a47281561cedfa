/*
 * Runs the open and close sequence shared by derived popups: enabling fires the appear effects,
 * and closing_ and pendingHide_ carry a close from OnClose through the optional delay to Hide, or
 * back to open through CancelClose.
 */
#include "ui_framework/popups/game_popup_base.hpp"

#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "ui_framework/helpers/zembra_utils.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"

const int GamePopupBase::openTrigger = eng::Animator::StringToHash("Open");
const int GamePopupBase::closeTrigger = eng::Animator::StringToHash("Close");

void GamePopupBase::OnEnable() {
    NetworkDataSync::OnEnable();
    if (eng::Animator* animator = appearAnimator.Get()) animator->SetTrigger(openTrigger);
    if (appearAudioClip)
        if (GameSoundManager* sound = GameSoundManager::instance.Get()) sound->PlaySound(appearAudioClip, 1);
}

void GamePopupBase::OnDisable() { NetworkDataSync::OnDisable(); }

void GamePopupBase::OnClose() {
    if (closing_) return;
    closing_ = true;
    if (eng::Animator* animator = appearAnimator.Get()) animator->SetTrigger(closeTrigger);
    if (TweenAlpha* fade = appearTweenAlpha.Get()) fade->PlayReverse();
    if (timeDelayDestroy <= 0) {
        Hide();
        return;
    }
    // The delayed step belongs to the manager and can outlive this popup; the handle then resolves
    // to null and the step does nothing.
    eng::Handle<GamePopupBase> self(this);
    pendingHide_ = Zembra::ZembraUtils::DoAction(
        GamePopupManager::Instance.Get(),
        [self] {
            if (GamePopupBase* popup = self.Get()) popup->Hide();
        },
        timeDelayDestroy, true);
    // Without a usable popup manager nothing would ever hide the popup and the queue would stay
    // blocked, so it goes at once.
    if (!pendingHide_->IsRunning()) Hide();
}

void GamePopupBase::Hide() {
    GamePopupManager::RemovePopup(this);
    eng::Destroy(GetNode());
}

// A timer left running would still hide the reopened popup. With closing_ false again, a later
// OnClose starts a full new close.
void GamePopupBase::CancelClose() {
    pendingHide_->Stop();
    pendingHide_ = eng::RoutineHandle{};
    closing_ = false;
}
