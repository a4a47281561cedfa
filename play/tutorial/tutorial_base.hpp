#pragma once
// TutorialBase: one in-level tutorial overlay (arrows, hand, text from its template). Begin shows
// its node, Complete hides it.

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"

class TutorialBase : public eng::Component {
public:
    /// The pointing hand (set on the template).
    eng::Handle<eng::Node> handObject;

    /// Shows the overlay.
    virtual void Begin();
    /// Hides the overlay.
    virtual void Complete();
};
