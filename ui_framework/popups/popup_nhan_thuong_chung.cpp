#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"

#include "engine/core/log.hpp"

namespace Zembra::GUI {

eng::Handle<PopupNhanThuongChung> PopupNhanThuongChung::Instance;

void PopupNhanThuongChung::Create(GeneralReward reward, Action onClose) {
    (void)reward;
    (void)onClose;
    NOT_YET_BUILT("PopupNhanThuongChung::Create");
}

}  // namespace Zembra::GUI
