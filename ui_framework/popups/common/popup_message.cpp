#include "ui_framework/popups/common/popup_message.hpp"

#include "ui_framework/popups/game_popup_manager.hpp"

namespace Zembra::GUI {

eng::Handle<PopupMessage> PopupMessage::Instance;

void PopupMessage::Create(MessagePopupType message_type, const std::string& message_content) {
    // A toast whose hide already ran this frame is on its way out and cannot be taken back.
    if (!Instance.Live()) Instance = GamePopupManager::Create<PopupMessage>("PopupMessage");
    if (PopupMessage* toast = Instance.Get()) toast->Show(message_type, message_content);
}

void PopupMessage::Show(MessagePopupType message_type, const std::string& message_content) {
    if (lblMessage) {
        lblMessage->SetColor(message_type == MessagePopupType::ERROR ? kErrorColor : kTextColor);
        lblMessage->SetText(message_content);
    }
    GetNode()->SetActive(true);
    StopAllRoutines();
    // Taken back while closing: the old hide must not cut this message short, and the close
    // animation that already played is undone by the appear.
    if (IsClosing()) {
        CancelClose();
        if (eng::Animator* animator = appearAnimator.Get()) animator->SetTrigger(openTrigger);
        if (TweenAlpha* fade = appearTweenAlpha.Get()) fade->PlayForward();
    }
    StartRoutine(CloseAfterShowTime());
    GetNode()->SetAsLastSibling();
}

eng::Routine PopupMessage::CloseAfterShowTime() {
    co_await eng::WaitForSecondsRealtime(showTime);
    OnClose();
}

}  // namespace Zembra::GUI
