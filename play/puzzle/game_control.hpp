#pragma once
// GameControl: the play controller. It judges drops, keeps the board's dimming panels and fits
// the play camera.

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"

class GameControl : public eng::Component {
public:
    /// The controller that woke last.
    static eng::Handle<GameControl> GameControlInstance;

    /// Dims the board while the eraser is active.
    eng::Handle<eng::Node> blackPanel;
    /// Dims the board behind the end poses.
    eng::Handle<eng::Node> blackPanelVictory;
    /// Camera shown together with `blackPanelVictory`.
    eng::Handle<eng::Node> cameraVictory;

    /// Shows or hides `blackPanel`.
    void ShowBlackPanel(bool f);
    /// Shows or hides `blackPanelVictory` and `cameraVictory` together.
    void ShowBlackPanelVictory(bool f);

    static void ResetForTests() { GameControlInstance = nullptr; }

protected:
    void Awake() override { GameControlInstance = this; }
};
