#pragma once
// PopupAdLoading: the wait popup shown while an ad is being prepared. One instance is reused.

#include <limits>

#include "engine/scene/object.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

namespace Zembra::GUI {

class PopupAdLoading : public GamePopupBase {
public:
    /// The ad wait popup, if any.
    static eng::Handle<PopupAdLoading> Instance;

    /// Kept from the template; not read by the game.
    float TimeSinceRequest = std::numeric_limits<float>::max();

    /// Shows the popup, building it when there is none.
    static void Create();
    /// Closes the popup when there is one and forgets it.
    static void Dismiss();
};

}  // namespace Zembra::GUI
