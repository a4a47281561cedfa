#pragma once
// PopupMessage: the toast. One instance at a time shows a short message over everything else and
// closes itself after `showTime` seconds of real time, so it also closes while the game is paused
// (time scale 0). A message raised while the toast is up replaces the text and colour and starts
// the full `showTime` again; one raised while the toast is already closing takes it back: the
// pending hide is cancelled and the appear plays again.

#include <string>

#include "engine/core/color.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "engine/ui/text.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

namespace Zembra::GUI {

/// The two kinds of toast.
enum class MessagePopupType { TEXT = 0, ERROR = 1 };

class PopupMessage : public GamePopupBase {
public:
    /// The toast on screen, if any.
    static eng::Handle<PopupMessage> Instance;

    /// Text colour of a TEXT message: white.
    static constexpr eng::Color kTextColor{1, 1, 1, 1};
    /// Text colour of an ERROR message: light red, 255, 137, 137 of 255.
    static constexpr eng::Color kErrorColor{1, 0.5372549f, 0.5372549f, 1};

    eng::Handle<eng::Text> lblMessage;
    /// Seconds of real time the toast stays up after its last message.
    float showTime = 2;

    /// Shows `message_content` on the toast, building the toast when there is none.
    static void Create(MessagePopupType message_type, const std::string& message_content);

    /// Sets colour and text, brings the toast to the front and (re)starts its close countdown.
    void Show(MessagePopupType message_type, const std::string& message_content);

private:
    /// Waits `showTime` seconds of real time, then closes the toast.
    eng::Routine CloseAfterShowTime();
};

}  // namespace Zembra::GUI
