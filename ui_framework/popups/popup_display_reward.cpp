#include "ui_framework/popups/popup_display_reward.hpp"

#include "engine/core/log.hpp"

eng::Handle<PopupDisplayReward> PopupDisplayReward::Instance;

void PopupDisplayReward::Create(const GeneralReward& reward) {
    (void)reward;
    NOT_YET_BUILT("PopupDisplayReward::Create");
}

void PopupDisplayReward::OnClose() { GamePopupBase::OnClose(); }
