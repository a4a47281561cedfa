#pragma once
// PopupUnlockBooter: the power-up gift shown the first time the hint or the eraser unlocks. The
// claim grants 2 of the power-up, shows them in the common reward popup, records the tutorial
// and closes. A new popup opens on every Create.

#include <functional>
#include <string>

#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "play/play_enums.hpp"
#include "player/model/card_reward.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class PopupUnlockBooter : public GamePopupBase {
public:
    /// How many of the power-up the gift holds.
    static constexpr int64_t kGiftAmount = 2;

    /// The power-up's name: "Hint" or "Eraser".
    std::string codeName;
    /// The reward cell.
    eng::Handle<eng::Node> phanThuong;
    eng::Handle<eng::Text> desLb;
    eng::Handle<eng::Text> nameLb;
    /// The gift: 2 of `codeName`.
    CardReward rw;

    /// The name of `kind`: "Hint" or "Eraser".
    static std::string CodeName(PowerUp kind);
    /// Opens a new gift popup for `kind`; null when the popup cannot be made.
    static PopupUnlockBooter* Create(PowerUp kind);
    /// Fills the texts, the gift and the reward cell for `kind`.
    void SetData(PowerUp kind);
    /// The claim button: grants the gift (saved), opens the common reward popup, records the
    /// tutorial and closes. Ignored once the popup is closing.
    void OnClaim();

    /// Registers the template "UI/Popups/PopupUnlockBooter".
    static void RegisterTemplate();
};
