#pragma once
// StoryPanel: the home screen's story chapters page.

#include "engine/scene/component.hpp"

class StoryPanel : public eng::Component {
public:
    /// Fills the page with the chapters and their state.
    void Init();
};
