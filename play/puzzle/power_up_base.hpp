#pragma once
// PowerUpBase: the power-up buttons. Seats and clue rows react to a power-up through start and
// end listeners registered per kind; a registration returns a token that removes it again
// (actions cannot be compared).

#include <functional>
#include <map>
#include <vector>

#include "engine/scene/component.hpp"
#include "play/play_enums.hpp"

class PowerUpBase : public eng::Component {
public:
    using Action = std::function<void()>;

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

    static void ResetForTests();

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
