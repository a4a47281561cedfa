/*
 * Creates confirm dialogs and routes their clicks. Both Create overloads with content build an
 * empty dialog, then call Init, which assigns the yes and no roles to the two buttons and stores
 * the actions. A click goes through the listener made by Bind to OnYesClick or OnNoClick, and from
 * there to Choose, which dismisses the dialog before running the action.
 */
#include "ui_framework/popups/common/popup_confirm.hpp"

#include "player/localisation/localization.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"

namespace Zembra::GUI {

namespace {

/// The label of a button: the first text found under it.
void SetLabel(eng::Button* button, const std::string& label) {
    if (!button) return;
    if (auto* text = button->GetComponentInChildren<eng::Text>(true)) text->SetText(label);
}

}  // namespace

eng::Handle<PopupConfirm> PopupConfirm::Instance;

PopupConfirm* PopupConfirm::Create() {
    Instance = GamePopupManager::Create<PopupConfirm>("PopupConfirm");
    return Instance.Get();
}

PopupConfirm* PopupConfirm::Create(const std::string& content, Action yes_action, bool hasNoBtn,
                                   const std::string& accept_label, const std::string& title) {
    PopupConfirm* dialog = Create();
    // No no action is passed, so with hasNoBtn set the cancel button merely closes the dialog.
    if (dialog) dialog->Init(content, std::move(yes_action), nullptr, hasNoBtn, accept_label, title, false);
    return dialog;
}

PopupConfirm* PopupConfirm::Create(const std::string& content, Action yes_action, Action no_action,
                                   const std::string& accept_label, bool isReverse) {
    PopupConfirm* dialog = Create();
    if (dialog) dialog->Init(content, std::move(yes_action), std::move(no_action), true, accept_label, "", isReverse);
    return dialog;
}

void PopupConfirm::Init(const std::string& content, Action yes_action, Action no_action, bool hasNoBtn,
                        const std::string& accept_label, const std::string& title, bool isReverse) {
    if (lblContent) lblContent->SetText(content);

    // With isReverse, btnCancel gets the accept label and runs OnYesClick, while btnAccept becomes
    // the no button and is the one hidden when hasNoBtn is false.
    eng::Button* yesButton = isReverse ? btnCancel.Get() : btnAccept.Get();
    eng::Button* noButton = isReverse ? btnAccept.Get() : btnCancel.Get();
    SetLabel(yesButton, accept_label.empty() ? Localization::Get("ok") : accept_label);
    if (noButton) {
        noButton->GetNode()->SetActive(hasNoBtn);
        if (hasNoBtn) SetLabel(noButton, Localization::Get("cancel"));
    }
    Bind(btnAccept.Get(), acceptToken_, isReverse ? &PopupConfirm::OnNoClick : &PopupConfirm::OnYesClick);
    Bind(btnCancel.Get(), cancelToken_, isReverse ? &PopupConfirm::OnYesClick : &PopupConfirm::OnNoClick);

    YesAction = std::move(yes_action);
    NoAction = std::move(no_action);

    if (btnGrp) btnGrp->SetReverseArrangement(isReverse);

    if (titleText) {
        titleText->GetNode()->SetActive(!title.empty());
        if (!title.empty()) titleText->SetText(title);
    }
}

void PopupConfirm::Bind(eng::Button* button, eng::ListenerToken& token, void (PopupConfirm::*handler)()) {
    if (!button) return;
    // Without this, a second Init with the other isReverse would leave both roles bound to one
    // button.
    if (token) button->onClick.Remove(token);
    token = button->onClick.Add([self = eng::Handle<PopupConfirm>(this), handler] {
        if (PopupConfirm* dialog = self.Get()) (dialog->*handler)();
    });
}

void PopupConfirm::Dismiss(PopupConfirm* instance) {
    // Closing an older dialog leaves Instance pointing at the newest one.
    if (Instance.Get() == instance) Instance = nullptr;
    if (instance) instance->OnClose();
}

void PopupConfirm::OnYesClick() { Choose(YesAction); }

void PopupConfirm::OnNoClick() { Choose(NoAction); }

void PopupConfirm::Choose(const Action& action) {
    if (IsClosing()) return;
    Action chosen = action;
    Dismiss(this);
    // An action may be empty, as in a notice, and calling an empty std::function throws.
    if (chosen) chosen();
}

}  // namespace Zembra::GUI
