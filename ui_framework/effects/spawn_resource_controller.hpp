#pragma once
// SpawnResourceController: spawns the reward icons that fly from where a reward was won to its
// counter on the resource bar.

#include <cstdint>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class SpawnResourceController : public eng::Component {
public:
    /// The live controller that woke first.
    static eng::Handle<SpawnResourceController> instance;

    /// Flies `money` gold to the bar's gold counter, holding the counter until the coins land.
    void SpawnGold(int64_t money);
    /// Adds `add` to the gold counter as a coin lands.
    void PlusGold(int64_t add);
    /// Flies min(`number`, the icon's most) icons of the tool named `name` to its target.
    void SpawnTools(const std::string& name, int64_t number);

    static void ResetForTests() { instance = nullptr; }
};
