#pragma once
// PopupNhanThuongChung: the common reward popup. It lists what the player received, the reward's
// entries popping in one by one, then fades in its tap-to-continue label (scaled time). Closing
// it runs the caller's close action and then the reward display, which counts the gold into the
// resource bar.
//
// At most one exists, shown or queued: a Create while one exists (also while it waits in the
// queue or is closing) is ignored. The popup's enable hook is empty; the base hook (observer,
// "Open", appear sound) runs from InitOnQueue, so a queued copy neither registers nor sounds
// while it waits.
//
// The reward cells are drawn by the shop page's reward cell through `showRewardItem`, which that
// module installs; until then a cell's first label shows the entry as "<code> x<amount>".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/routine.hpp"
#include "engine/ui/text.hpp"
#include "player/model/general_reward.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

namespace Zembra::GUI {

class PopupNhanThuongChung : public GamePopupBase {
public:
    using Action = std::function<void()>;

    /// Seconds each entry takes to pop in, and the fade of the tap label.
    static constexpr float kItemPopSeconds = 0.3f;
    static constexpr float kTapFadeSeconds = 0.5f;

    /// The open (or queued) reward popup, if any.
    static eng::Handle<PopupNhanThuongChung> Instance;
    /// Draws one reward entry on a reward cell (installed by the shop page).
    static std::function<void(eng::Node* cell, const std::string& code, int64_t amount)> showRewardItem;

    /// Where the reward cells go.
    eng::Handle<eng::Node> container;
    /// The reward cell template.
    std::shared_ptr<eng::TemplateAsset> phanThuongItem;
    eng::Handle<eng::Text> tapToContinue;
    /// Scaled seconds between two entries.
    float interval = 0.05f;
    /// The reward shown.
    GeneralReward generalReward;
    /// Runs when the popup closes.
    Action onCloseAction;

    /// Shows `reward`, running `onClose` when the popup closes; ignored while one exists.
    static void Create(GeneralReward reward, Action onClose = {});
    /// As Create, through the popup queue.
    static void CreateInQueue(GeneralReward reward, Action onClose = {});
    /// Draws `code` and `amount` on `cell` (the installed cell, or the plain label).
    static void ShowRewardItem(eng::Node* cell, const std::string& code, int64_t amount);

    /// Takes `reward`, and `onClose` when one is given.
    void SetInfo(GeneralReward reward, Action onClose);
    /// The base appear, then the entries' routine.
    void InitOnQueue() override;
    /// The base close, then the close action, then the reward display.
    void OnClose() override;

    static void ResetForTests();

protected:
    /// Empty: the base appear runs from InitOnQueue.
    void OnEnable() override {}

private:
    eng::Routine ShowItems();
};

}  // namespace Zembra::GUI
