/*
 * Connects the SDK to the engine by handing over record types, named implementers and phase hooks.
 * The hooks are passed as function pointers, so their work happens when the engine reaches the
 * phase and not during registration. That is why RegisterSdkStartup has to be called before the
 * first phase.
 */
#include "publisher_sdk/core/sdk_startup.hpp"

#include <functional>
#include <memory>

#include "engine/scene/startup.hpp"
#include "publisher_sdk/analytics/analytic_configs.hpp"
#include "publisher_sdk/analytics/play_time_check_service.hpp"
#include "publisher_sdk/analytics/records.hpp"
#include "publisher_sdk/analytics/retention_check_service.hpp"
#include "publisher_sdk/core/vaction.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"
#include "publisher_sdk/core/vesmar_main.hpp"
#include "publisher_sdk/core/vfile.hpp"
#include "publisher_sdk/core/vgenerics.hpp"
#include "publisher_sdk/core/vthread_service.hpp"
#include "publisher_sdk/remote_config/vesmar_config.hpp"
#include "publisher_sdk/update_popup/core_popup_force_update.hpp"

namespace Vesmar::VesmarCore {

void RegisterSdkStartup() {
    using eng::StartupHooks;
    using eng::StartupPhase;
    namespace analytics = Vesmar::VesmarAnalytics;

    analytics::RegisterLogTypes();
    VGenerics::Register<IVInit, VesmarConfig::VConfigInit>("VConfigInit");
    // The host's service list holds the process-wide pool itself (it owns nothing of it).
    VGenerics::Register<ITerminalService, VDataPool>(
        "VDataPool", std::function<std::shared_ptr<VDataPool>()>([] {
            // The aliasing constructor with an empty owner gives a non-null pointer with a use
            // count of 0. Dropping it never deletes the singleton, but a weak_ptr made from it is
            // already expired.
            return std::shared_ptr<VDataPool>(std::shared_ptr<void>(), &VDataPool::Instance());
        }));

    StartupHooks::Register(StartupPhase::BeforeSplash, "VFile::OnStart", &VFile::OnStart);
    StartupHooks::Register(StartupPhase::BeforeSplash, "VDeviceInfoRepo::Init", &VDeviceInfoRepo::Init);
    StartupHooks::Register(StartupPhase::BeforeSceneLoad, "VesmarMain::Init", &VesmarMain::Init);
    StartupHooks::Register(StartupPhase::AfterSceneLoad, "VThreadService::Init", &VThreadService::Init);
    // Subscribes Dispatch to the host's update event. Actions scheduled before this hook has run
    // stay in the queue until then.
    StartupHooks::Register(StartupPhase::AfterSceneLoad, "VAction::InitVAction", &VAction::InitVAction);
    StartupHooks::Register(StartupPhase::AfterSceneLoad, "PlayTimeCheckService::Init", &analytics::PlayTimeCheckService::Init);
    StartupHooks::Register(StartupPhase::AfterSceneLoad, "RetentionCheckService::Init", &analytics::RetentionCheckService::Init);
    StartupHooks::Register(StartupPhase::AfterSceneLoad, "AnalyticConfigs::AssignEvent", &analytics::AnalyticConfigs::AssignEvent);
    StartupHooks::Register(StartupPhase::AfterSceneLoad, "CorePopupForceUpdate::Init", &CorePopupForceUpdate::Init);
}

}  // namespace Vesmar::VesmarCore
