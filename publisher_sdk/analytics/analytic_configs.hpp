#pragma once
// The analytics switch of the remote configuration; its start-up hook is registered by the SDK's
// start-up.

namespace Vesmar::VesmarAnalytics {

class AnalyticConfigs {
public:
    /// Start-up hook after the first scene loads.
    static void AssignEvent();
};

}  // namespace Vesmar::VesmarAnalytics
