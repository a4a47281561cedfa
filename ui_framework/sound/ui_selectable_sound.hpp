#pragma once
// UISelectableSound: plays a click sound when its UI element is clicked.

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_handlers.hpp"

class UISelectableSound : public eng::Component, public eng::IPointerClickHandler {
public:
    std::shared_ptr<eng::AudioClip> sound;

    /// Plays `sound` at volume 1 through the game's sound manager, when both exist.
    void OnPointerClick(eng::PointerEventData& eventData) override;
};
