#pragma once
// PopupNetworkLoading: the wait spinner shown while a server request runs (and during a game
// restart). One instance is reused: a Create while it is up only changes its label, and the
// transport may hide it (deactivate its object) while a retry prompt is open and show it again
// with the next Create. The spinner image turns at 108 degrees per second of real time.

#include <limits>
#include <string>

#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

namespace Zembra::GUI {

class PopupNetworkLoading : public GamePopupBase {
public:
    /// The spinner popup, if any (it may be hidden).
    static eng::Handle<PopupNetworkLoading> Instance;

    /// Degrees the spinner turns per second of real time.
    static constexpr float kDegreesPerSecond = 108;

    eng::Handle<eng::Image> spLoading;
    eng::Handle<eng::Text> lbLoading;
    /// The time value given to the last Create (kept, not used as a limit).
    float TimeSinceRequest = std::numeric_limits<float>::max();

    /// Shows the spinner with `str`, building it when there is none; shows a hidden one again.
    static void Create(const std::string& str, float time = 20);
    /// Closes the spinner when there is one and forgets it.
    static void Dismiss();

protected:
    /// Turns the spinner about its own (0, 0, -1) axis.
    void Update() override;
};

}  // namespace Zembra::GUI
