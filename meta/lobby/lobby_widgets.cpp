/*
 * Runs the small timed and one-shot behaviours of the lobby's widgets. Waiting is done by a
 * routine or by Utils::DoAction, and whatever runs after a wait resolves its handles again,
 * because the target may have gone in the meantime.
 */
#include "meta/lobby/lobby_widgets.hpp"

#include "engine/scene/engine.hpp"
#include "ui_framework/helpers/ui_manager.hpp"
#include "ui_framework/helpers/utils.hpp"

// ---- UIGadgetSideAnimate ----

void UIGadgetSideAnimate::Play() {
    // Ends a run still in progress, so that a second Play cannot leave two routines driving the
    // same tweens.
    StopAllRoutines();
    for (const auto& tween : tweens) {
        if (UITweener* t = tween.Get()) {
            t->ResetToBeginning();
            t->SetEnabled(false);
        }
    }
    StartRoutine(PlayInTurn());
}

eng::Routine UIGadgetSideAnimate::PlayInTurn() {
    for (size_t i = 0; i < tweens.size(); ++i) {
        // An active button costs two waits and a skipped one costs one: at 0.2 s with all active,
        // button 0 starts at about 0.2 s and button 1 at about 0.6 s.
        co_await eng::WaitForSeconds(delayBetweenBtn);
        UITweener* t = tweens[i].Get();
        if (!t || !t->GetNode()->ActiveInHierarchy()) continue;
        t->PlayForward();
        co_await eng::WaitForSeconds(delayBetweenBtn);
    }
}

// ---- UICloudLoop ----

void UICloudLoop::Start() {
    if (UITweener* drift = movement.Get()) duration = drift->duration;
    eng::Handle<UICloudLoop> self(this);
    // The successor is made on the UI manager, so the wait goes on whatever this cloud does.
    eng::Component* host = UIManager::UIManagerInstance.Get();
    Utils::DoAction(
        host ? host : this,
        [self] {
            if (UICloudLoop* cloud = self.GetLive()) cloud->SpawnSuccessor();
        },
        spawnInterval);
    // SpawnSuccessor copies this very node, so the drift has to last longer than spawnInterval for
    // the chain of clouds to go on.
    eng::Destroy(GetNode(), duration);
}

void UICloudLoop::SpawnSuccessor() {
    eng::Node* copy = eng::Instantiate(*GetNode(), GetNode()->Parent());
    if (!copy) return;
    copy->SetLocalPosition({respawnPosition.x, respawnPosition.y, 0});
    if (UICloudLoop* next = copy->GetComponent<UICloudLoop>())
        if (UITweener* drift = next->movement.Get()) {
            // The drift reads its start where the copy was placed, as a move tween started now does.
            drift->SetStartToCurrentValue();
            drift->ResetToBeginning();
            drift->PlayForward();
        }
}

// ---- UINoThanksBtn ----

void UINoThanksBtn::Start() {
    if (eng::Node* btn = thanksBtn.Get()) btn->SetActive(false);
    eng::Handle<UINoThanksBtn> self(this);
    Utils::DoAction(
        this,
        [self] {
            if (UINoThanksBtn* b = self.Get()) b->Show();
        },
        kShowDelay);
}

void UINoThanksBtn::Show() {
    if (eng::Node* btn = thanksBtn.Get()) btn->SetActive(true);
}

// ---- NodeToggleActive ----

void NodeToggleActive::OnEnable() {
    // Nodes are matched by name, not identity: listed nodes that share this node's name all stay,
    // and nothing is activated here.
    for (const auto& toggle : Toggles)
        if (eng::Node* node = toggle.Get(); node && node->Name() != GetNode()->Name()) node->SetActive(false);
}

// ---- AudioClipSelector ----

std::shared_ptr<eng::AudioClip> AudioClipSelector::GetAudioClipByName(std::string_view name) const {
    for (const auto& clip : audioClips)
        if (clip && clip->Name() == name) return clip;
    return nullptr;
}
