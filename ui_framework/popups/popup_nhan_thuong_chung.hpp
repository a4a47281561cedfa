#pragma once
// PopupNhanThuongChung: the common reward popup that lists what the player received, after which
// the gold flies to the resource bar.

#include <functional>

#include "engine/scene/object.hpp"
#include "player/model/general_reward.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

namespace Zembra::GUI {

class PopupNhanThuongChung : public GamePopupBase {
public:
    using Action = std::function<void()>;

    /// The open (or queued) reward popup, if any.
    static eng::Handle<PopupNhanThuongChung> Instance;

    /// Shows `reward`, running `onClose` when the popup closes; ignored while one exists.
    static void Create(GeneralReward reward, Action onClose = {});
};

}  // namespace Zembra::GUI
