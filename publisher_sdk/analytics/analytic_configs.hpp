#pragma once
// The analytics switch of the remote configuration. Built by the analytics work; only its
// start-up hook is declared here so that the SDK's start-up can register it.

namespace Vesmar::VesmarAnalytics {

class AnalyticConfigs {
public:
    /// Start-up hook after the first scene loads.
    static void AssignEvent();
};

}  // namespace Vesmar::VesmarAnalytics
