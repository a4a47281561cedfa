#pragma once
// LinkHandleForTMPText: taps on the links of a clue's text. The link's visible text (a
// character's name) goes to the play screen, which finds that card and seat.

#include "engine/board2d/camera.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/text.hpp"

class LinkHandleForTMPText : public eng::Component, public eng::IPointerClickHandler {
public:
    eng::Handle<eng::Text> _tmpTextBox;
    eng::Handle<eng::Canvas> _canvasToCheck;
    eng::Handle<eng::Camera> cameraToUse;

    void OnPointerClick(eng::PointerEventData& eventData) override;
    /// The tap at `screenPoint`: nothing outside a link.
    void HandleTap(eng::Vec2 screenPoint);

protected:
    void Awake() override;
};
