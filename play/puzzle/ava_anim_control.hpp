#pragma once
// AvaAnimControl: the avatar animation on a seat (idle, second idle and victory poses).

#include "engine/scene/component.hpp"

class AvaAnimControl : public eng::Component {
public:
    /// Plays the second idle variant.
    void TriggerIdle2();
    /// Plays the victory pose.
    void TriggerVictory();
};
