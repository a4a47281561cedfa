#pragma once
// The update check that may ask the player to update the app once the SDK has started; its
// start-up hook is registered by the SDK's start-up.

#include "engine/scene/component.hpp"

namespace Vesmar::VesmarCore {

class CorePopupForceUpdate : public eng::Component {
public:
    /// Start-up hook after the first scene loads: subscribes to the SDK's init-complete event.
    static void Init();
};

}  // namespace Vesmar::VesmarCore
