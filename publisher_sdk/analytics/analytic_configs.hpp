#pragma once
// The analytics switch of the remote configuration: with vCoreAnalyticShouldNotSendLogToServer
// set, the single post is skipped (batches still go out).

#include <memory>

#include "publisher_sdk/remote_config/vesmar_config.hpp"

namespace Vesmar::VesmarAnalytics {

struct AnalyticConfig : VesmarCore::VesmarConfig {
    bool vCoreAnalyticShouldNotSendLogToServer = false;
    ZG_JSON_FIELDS(AnalyticConfig, vCoreAnalyticShouldNotSendLogToServer)
};

class AnalyticConfigs {
public:
    /// The current record: the configuration's at first use, replaced at each update.
    static std::shared_ptr<AnalyticConfig> Instance();
    /// Start-up hook after the first scene loads: each configuration update replaces Instance.
    static void AssignEvent();

    /// Forgets the record and the subscription (tests).
    static void ResetForTests();
};

}  // namespace Vesmar::VesmarAnalytics
