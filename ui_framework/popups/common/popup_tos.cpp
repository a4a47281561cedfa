/*
 * Switches one popup between two views and closes it along two paths: its own OnClose stores the
 * acceptance first, while OnBack on the terms view calls the base close directly and so stores
 * nothing.
 */
#include "ui_framework/popups/common/popup_tos.hpp"

#include "engine/prefs/prefs.hpp"
#include "player/localisation/localization.hpp"
#include "ui_framework/popups/common/open_page.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"

namespace Zembra::GUI {

eng::Handle<PopupToS> PopupToS::instance;

void PopupToS::Create() {
    if (!IsOpen(instance)) instance = GamePopupManager::Create<PopupToS>("PopupToS");
    if (PopupToS* popup = instance.Get()) popup->ShowDetail(false);
}

int PopupToS::GetTOSPref() { return eng::Prefs::GetInt("TOS", 0); }

void PopupToS::OnClose() {
    // Must precede the store: once OnBack has begun a close, a late OnClose may not record
    // acceptance.
    if (IsClosing()) return;
    eng::Prefs::SetInt("TOS", 1);
    GamePopupBase::OnClose();
}

void PopupToS::OnBack() {
    if (IsClosing()) return;
    // A missing detail node counts as the terms view, so back still closes the popup.
    if (!grpDetail || !grpDetail->ActiveSelf())
        GamePopupBase::OnClose();
    else
        ShowDetail(false);
}

void PopupToS::OnDetailClick() {
    if (!IsClosing()) ShowDetail(true);
}

void PopupToS::OnTOSClick() {
    if (!IsClosing()) OpenPage(Localization::Get("TOS_url_tos"), "the terms of service");
}

void PopupToS::OnPolicyClick() {
    if (!IsClosing()) OpenPage(Localization::Get("TOS_url_policy"), "the privacy policy");
}

void PopupToS::ShowDetail(bool detail) {
    if (grpTos) grpTos->SetActive(!detail);
    if (grpDetail) grpDetail->SetActive(detail);
}

}  // namespace Zembra::GUI
