#pragma once
// The SDK's part of the app's composition: its start-up hooks in the engine's three phases and
// the implementers its start-up and host look for.
//
//   BeforeSplash     VFile::OnStart, VDeviceInfoRepo::Init
//   BeforeSceneLoad  VesmarMain::Init
//   AfterSceneLoad   VThreadService::Init, VAction::InitVAction, PlayTimeCheckService::Init,
//                    RetentionCheckService::Init, AnalyticConfigs::AssignEvent,
//                    CorePopupForceUpdate::Init
//
// Start-up steps (IVInit): VConfigInit. Terminal services: the process-wide VDataPool. The
// analytics record types' tags for the stored queue are registered here too.

namespace Vesmar::VesmarCore {

/// Registers the hooks and implementers above (idempotent); call before the first phase runs.
void RegisterSdkStartup();

}  // namespace Vesmar::VesmarCore
