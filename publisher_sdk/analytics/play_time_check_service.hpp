#pragma once
// Play-time tracking of the analytics records: the session id, the lifetime play time and the
// session record sent at each game stop. Built by the analytics work; only its start-up hook is
// declared here so that the SDK's start-up can register it.

namespace Vesmar::VesmarAnalytics {

class PlayTimeCheckService {
public:
    /// Start-up hook after the first scene loads.
    static void Init();
};

}  // namespace Vesmar::VesmarAnalytics
