#pragma once
// PowerUpBase: the hint and eraser buttons. A tap starts the power-up (or cancels it); one use
// costs one unit of the material of the same name. Seats and clue rows react through start and
// end listeners registered per kind; a registration returns a token that removes it again
// (actions cannot be compared). HintPowerUp waits for a tap on an empty seat and seats its own
// character there; EraserPowerUp dims the board and offers an eraser button on each open clue.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/legacy_animation.hpp"
#include "engine/board2d/collider2d.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "play/play_enums.hpp"
#include "ui_framework/popups/network_data_sync.hpp"

class PowerUpBase : public NetworkDataSync {
public:
    using Action = std::function<void()>;

    /// The power-up waits for its target.
    bool Active = false;
    PowerUp codeName = PowerUp::Hint;
    /// The button's active animation (its default clip), played while the power-up waits.
    eng::Handle<eng::LegacyAnimation> anim;
    eng::Handle<eng::Node> icon;
    /// Shown while active.
    eng::Handle<eng::Node> closeBtn;
    /// Shown when the player holds none.
    eng::Handle<eng::Node> addBtn;
    eng::Handle<eng::Text> numLb;
    /// "Hint" or "Eraser" (filled from `codeName` when empty).
    std::string codeNameStr;
    /// The power-up started last (it stays set after it ends).
    static eng::Handle<PowerUpBase> current;

    /// Adds `startAction` and `endAction` (either may be empty) to the lists of `codeName`;
    /// the token removes them.
    static int Register(PowerUp codeName, Action startAction, Action endAction);
    /// Removes the actions registered under `token` for `codeName`; nothing for an unknown token.
    static void UnRegister(PowerUp codeName, int token);
    /// Runs the start (or end) listeners of `codeName`, in registration order, on a copy of the list.
    static void RunStartListeners(PowerUp codeName);
    static void RunEndListeners(PowerUp codeName);
    /// The number of registrations of `codeName`.
    static int ListenerCount(PowerUp codeName);

    /// The button: the top-up popup when none is held, else start or cancel.
    void OnThisClick();
    virtual void DoAction() {}
    virtual void EndAction();
    virtual void StartAction();
    /// Ends the power-up started last.
    static void EndActionCurrent();
    /// One unit of the current power-up's material is used.
    static void ConsumeMaterial();
    /// The count held, or the add button, from the kind's unlock level on.
    void SetNum();
    void SyncNetworkData() override { SetNum(); }

    static void ResetForTests();

protected:
    void OnEnable() override;

private:
    struct Listener {
        int token = 0;
        Action action;
    };
    using ActionMap = std::map<PowerUp, std::vector<Listener>>;
    static ActionMap _startAction;
    static ActionMap _endAction;
    static int nextToken_;
    static void Run(const ActionMap& map, PowerUp codeName);
};

class HintPowerUp : public PowerUpBase {
public:
    static constexpr int kSeatBuffer = 5;
    /// The seats' physics layer mask (the settings' seat layer when left at 0).
    int seatLayer = 0;

    /// On a press that began this frame: over the UI the hint ends; on an empty seat it seats
    /// that seat's own character; on a filled or trap seat it stays active; elsewhere it ends.
    void DoAction() override;

protected:
    void Start() override;
    void Update() override { DoAction(); }

private:
    eng::Transient<std::array<eng::Collider2D*, kSeatBuffer>> seatCollisions;
};

class EraserPowerUp : public PowerUpBase {
public:
    void StartAction() override;
    void EndAction() override;
};
