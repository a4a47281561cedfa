#pragma once
// TutorialManager: the eight tutorials that open features level by level.

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class TutorialManager : public eng::Component {
public:
    static eng::Handle<TutorialManager> Instance;

    /// Completes the first tutorial (a character placed) when it is running.
    void Complete_Tutorial1();
    /// Completes the second tutorial (a name tapped in a clue) when it is running.
    void Complete_Tutorial2();

    static void ResetForTests() { Instance = nullptr; }
};
