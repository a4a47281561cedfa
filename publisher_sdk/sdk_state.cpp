/*
 * Resets the SDK's process-wide state by calling the ResetForTests of one part after another, from
 * analytics and the popup down to the data pool and file.
 */
#include "publisher_sdk/sdk_state.hpp"

#include "publisher_sdk/analytics/analytic_configs.hpp"
#include "publisher_sdk/analytics/log_send_service.hpp"
#include "publisher_sdk/analytics/play_time_check_service.hpp"
#include "publisher_sdk/analytics/vesmar_apps_flyer_and_adjust.hpp"
#include "publisher_sdk/update_popup/core_popup_force_update.hpp"
#include "publisher_sdk/core/sdk_settings.hpp"
#include "publisher_sdk/core/vaction.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"
#include "publisher_sdk/core/vesmar_main.hpp"
#include "publisher_sdk/core/vfile.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"
#include "publisher_sdk/core/vgenerics.hpp"
#include "publisher_sdk/core/vplayer_info_repo.hpp"
#include "publisher_sdk/core/vthread_service.hpp"
#include "publisher_sdk/remote_config/vconfig_repo.hpp"
#include "publisher_sdk/remote_config/vesmar_config.hpp"

namespace Vesmar::VesmarCore {

void ResetPublisherSdkState() {
    namespace analytics = Vesmar::VesmarAnalytics;
    analytics::PlayTimeCheckService::ResetForTests();
    analytics::LogSendService::ResetForTests();
    analytics::AnalyticConfigs::ResetForTests();
    analytics::VesmarAppsFlyerAndAdjust::ResetForTests();
    // Clears the once-per-process flag as well as the subscription; without this the update check
    // would not run again in the next test case.
    CorePopupForceUpdate::ResetForTests();
    VesmarMain::ResetForTests();
    VGameObj::ResetForTests();
    VGenerics::ResetForTests();
    VAction::ResetForTests();
    VThreadService::ResetForTests();
    SdkSettings::ResetForTests();
    VesmarConfig::ResetForTests();
    // This drops the loaded snapshot, not the stored reply. The data pool has to be reset as well,
    // or the next read would load the previous case's reply from it again.
    VConfigRepo::ResetForTests();
    VPlayerInfoRepo::ResetForTests();
    VDeviceInfoRepo::ResetForTests();
    VDataPool::ResetForTests();
    VFile::ResetForTests();
}

}  // namespace Vesmar::VesmarCore
