#include "play/puzzle/power_up_base.hpp"

#include <algorithm>

#include "engine/core/call_logged.hpp"

PowerUpBase::ActionMap PowerUpBase::_startAction;
PowerUpBase::ActionMap PowerUpBase::_endAction;
int PowerUpBase::nextToken_ = 0;

int PowerUpBase::Register(PowerUp codeName, Action startAction, Action endAction) {
    const int token = ++nextToken_;
    if (startAction) _startAction[codeName].push_back({token, std::move(startAction)});
    if (endAction) _endAction[codeName].push_back({token, std::move(endAction)});
    return token;
}

void PowerUpBase::UnRegister(PowerUp codeName, int token) {
    for (ActionMap* map : {&_startAction, &_endAction}) {
        auto it = map->find(codeName);
        if (it == map->end()) continue;
        std::erase_if(it->second, [token](const Listener& l) { return l.token == token; });
    }
}

void PowerUpBase::Run(const ActionMap& map, PowerUp codeName) {
    auto it = map.find(codeName);
    if (it == map.end()) return;
    const std::vector<Listener> copy = it->second;
    for (const Listener& l : copy) eng::CallLogged("PowerUpBase listener", l.action);
}

void PowerUpBase::RunStartListeners(PowerUp codeName) { Run(_startAction, codeName); }
void PowerUpBase::RunEndListeners(PowerUp codeName) { Run(_endAction, codeName); }

int PowerUpBase::ListenerCount(PowerUp codeName) {
    auto it = _startAction.find(codeName);
    return it == _startAction.end() ? 0 : static_cast<int>(it->second.size());
}

void PowerUpBase::ResetForTests() {
    _startAction.clear();
    _endAction.clear();
}
