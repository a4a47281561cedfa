#pragma once
// Play-time tracking of the analytics records: the session id, the lifetime play time and the
// session record sent at each game stop; its start-up hook is registered by the SDK's start-up.

namespace Vesmar::VesmarAnalytics {

class PlayTimeCheckService {
public:
    /// Start-up hook after the first scene loads.
    static void Init();
};

}  // namespace Vesmar::VesmarAnalytics
