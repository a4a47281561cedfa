#pragma once
// QuitLevelGroup: the give-up part of the out-of-lives and quit popups. It lists what giving the
// level up costs (a running treasure climb and an extra life in the campaign, one energy in every
// mode), revealing the warnings 0.15 s apart, and then applies the losses and ends the level as
// lost, at most once per level (the level being the live LevelControl; a new load or a retry is a
// new level).

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "play/puzzle/level_control.hpp"

class QuitLevelGroup : public eng::Component {
public:
    static constexpr float kWarningInterval = 0.15f;

    bool isLoseJackpotStreak = false;
    bool isLoseExtraLife = false;
    /// Warning nodes, hidden in the template.
    eng::Handle<eng::Node> jackpotStreak;
    eng::Handle<eng::Node> extraLife;
    eng::Handle<eng::Node> energy;
    eng::Handle<eng::Text> warningLb;
    eng::Handle<eng::Text> streakLevelLb;
    /// The warnings to reveal, in order.
    std::vector<eng::Handle<eng::Node>> warningShow;

    /// Works out the losses, lists their warnings and reveals them.
    void SetData();
    /// Takes the losses, opens the loss popup, closes the out-of-lives popup and logs the failure;
    /// a second call for the same level does nothing.
    void OnQuit();
    /// True while a treasure climb is running (below its top floor, joined less than a day ago,
    /// players left).
    bool CheckLoseJackpotStreak();
    /// True while the player holds an extra life.
    bool CheckLoseExtraLife();
    /// Reveals the listed warnings, the i-th after i x 0.15 s.
    void Show();

    static void ResetForTests() { quitLevel = nullptr; }

private:
    static void LogFailure();

    /// The level whose losses were applied last.
    static eng::Handle<LevelControl> quitLevel;
};
