/*
 * Shows a granted reward as a row of pooled cells and hands it on to the gold display when closed.
 * Create and CreateInQueue fill the popup through SetInfo; InitOnQueue then runs the base appear
 * and starts ShowItems. Instance is the shared guard that keeps both entry points to a single
 * popup.
 */
#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"

#include <vector>

#include "engine/core/call_logged.hpp"
#include "engine/core/format.hpp"
#include "engine/tween/node_tweens.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "player/localisation/localization.hpp"
#include "ui_framework/pools/object_pool_manager.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/popup_display_reward.hpp"

namespace Zembra::GUI {

eng::Handle<PopupNhanThuongChung> PopupNhanThuongChung::Instance;
std::function<void(eng::Node*, const std::string&, int64_t)> PopupNhanThuongChung::showRewardItem;

namespace {
constexpr const char* kCodeName = "PopupNhanThuongChung";
}

void PopupNhanThuongChung::ResetForTests() {
    Instance = nullptr;
    showRewardItem = nullptr;
}

void PopupNhanThuongChung::Create(GeneralReward reward, Action onClose) {
    // A refused call drops its reward and its close action; neither is merged into the existing
    // popup.
    if (Instance) return;
    PopupNhanThuongChung* popup = GamePopupManager::Create<PopupNhanThuongChung>(kCodeName);
    if (!popup) return;
    Instance = popup;
    // SetInfo has to come first, since the routine started by InitOnQueue reads generalReward.
    popup->SetInfo(std::move(reward), std::move(onClose));
    popup->InitOnQueue();
}

void PopupNhanThuongChung::CreateInQueue(GeneralReward reward, Action onClose) {
    if (Instance) return;
    PopupNhanThuongChung* popup = GamePopupManager::CreateInQueue<PopupNhanThuongChung>(kCodeName);
    if (!popup) return;
    Instance = popup;
    // InitOnQueue is not called here, so the waiting copy holds its reward without starting the
    // entries.
    popup->SetInfo(std::move(reward), std::move(onClose));
}

void PopupNhanThuongChung::ShowRewardItem(eng::Node* cell, const std::string& code, int64_t amount) {
    if (!cell) return;
    if (showRewardItem) {
        eng::CallLogged("PopupNhanThuongChung: the reward cell", [&] { showRewardItem(cell, code, amount); });
        return;
    }
    if (eng::Text* label = cell->GetComponentInChildren<eng::Text>(true))
        label->SetText(eng::Format("{0} x{1}", code, amount));
}

void PopupNhanThuongChung::SetInfo(GeneralReward reward, Action onClose) {
    generalReward = std::move(reward);
    if (onClose) onCloseAction = std::move(onClose);
}

void PopupNhanThuongChung::InitOnQueue() {
    GamePopupBase::OnEnable();
    StartRoutine(ShowItems());
}

eng::Routine PopupNhanThuongChung::ShowItems() {
    if (eng::Text* tap = tapToContinue.Get()) {
        tap->SetText(Localization::Get("TapToContinue"));
        tap->GetNode()->SetActive(false);
        // Transparent from the start, so the closing fade has an alpha of 0 to rise from.
        tap->SetColor({0, 0, 0, 0});
    }
    // The cells are kept as handles because one may be destroyed during the waits of the second
    // loop.
    std::vector<eng::Handle<eng::Node>> cells;
    if (phanThuongItem && phanThuongItem->Root()) {
        for (const auto& [code, amount] : generalReward) {
            eng::Node* cell = Zembra::Util::ObjectPoolManager::Spawn(phanThuongItem->Root(), container.Get());
            if (!cell) continue;
            // Scaled to zero before activation, so the cell is not seen at full size before its
            // turn.
            cell->SetLocalScale({0, 0, 0});
            ShowRewardItem(cell, code, amount);
            cell->SetActive(true);
            cells.emplace_back(cell);
        }
    }
    for (const auto& cell : cells) {
        if (eng::Node* n = cell.GetLive()) eng::Tweens::Scale(n, 1, kItemPopSeconds);
        // The pops overlap, as the wait is shorter than the tween: at the default 0.05, the third
        // entry starts at about 0.10 seconds and ends at about 0.40.
        co_await eng::WaitForSeconds(interval);
    }
    if (eng::Text* tap = tapToContinue.Get()) {
        tap->GetNode()->SetActive(true);
        eng::Tweens::GraphicColor(tap, {1, 1, 1, 1}, kTapFadeSeconds);
    }
}

void PopupNhanThuongChung::OnClose() {
    // A second tap during the close would otherwise run the close action and open the reward
    // display again.
    if (IsClosing()) return;
    GamePopupBase::OnClose();
    if (onCloseAction) eng::CallLogged("PopupNhanThuongChung: the close action", onCloseAction);
    PopupDisplayReward::Create(generalReward);
}

}  // namespace Zembra::GUI
