/*
 * Each function here passes its own qualified name to NOT_YET_BUILT and does no other work; Create
 * gives its caller null, and the shared CacheGameData handle is defined here.
 */
#include "meta/battle_pass/battle_pass.hpp"

#include "engine/core/log.hpp"

eng::Handle<CacheGameData> CacheGameData::Instance;

PopupBattlePass* PopupBattlePass::Create() {
    NOT_YET_BUILT("PopupBattlePass::Create");
    return nullptr;
}

void UIBattlePassSlider::SyncNetworkData() { NOT_YET_BUILT("UIBattlePassSlider::SyncNetworkData"); }

void UIBattlePassSlider::SetInfo() { NOT_YET_BUILT("UIBattlePassSlider::SetInfo"); }

void CacheGameData::CacheTreasureClimbData(const UserInfoUtils::TreasureClimbData& data) {
    (void)data;
    NOT_YET_BUILT("CacheGameData::CacheTreasureClimbData");
}
