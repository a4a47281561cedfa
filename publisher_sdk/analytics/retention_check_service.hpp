#pragma once
// Retention tracking of the analytics records: active days and the retention record of each new
// day. Built by the analytics work; only its start-up hook is declared here so that the SDK's
// start-up can register it.

namespace Vesmar::VesmarAnalytics {

class RetentionCheckService {
public:
    /// Start-up hook after the first scene loads.
    static void Init();
};

}  // namespace Vesmar::VesmarAnalytics
