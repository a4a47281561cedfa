#pragma once
// Retention tracking of the analytics records: active days and the retention record of each new
// day; its start-up hook is registered by the SDK's start-up.

namespace Vesmar::VesmarAnalytics {

class RetentionCheckService {
public:
    /// Start-up hook after the first scene loads.
    static void Init();
};

}  // namespace Vesmar::VesmarAnalytics
