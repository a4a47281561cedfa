/*
 * Fills an analytics record's context in two stages. Capture copies the changing player state
 * (level, session, counts, lifetime values) into fields while the record is built. ToDictionary
 * adds the device, install and attribution keys, read at the moment the map is made. For a queued
 * record that moment is the flush, so these values can be newer than the captured fields.
 */
#include "publisher_sdk/analytics/base_vesmar_log.hpp"

#include "engine/codec/random_bytes.hpp"
#include "publisher_sdk/analytics/play_time_check_service.hpp"
#include "publisher_sdk/analytics/retention_check_service.hpp"
#include "publisher_sdk/analytics/vesmar_apps_flyer_and_adjust.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"
#include "publisher_sdk/core/vplayer_info_repo.hpp"
#include "publisher_sdk/core/vtime.hpp"

namespace Vesmar::VesmarAnalytics {

namespace {

using VesmarCore::VDeviceInfoRepo;
using VesmarCore::VPlayerInfoRepo;
using MD = MessageDecorator;

eng::Json Nullable(const std::optional<std::string>& text) { return text ? eng::Json(*text) : eng::Json(nullptr); }

}  // namespace

void BaseVesmarLog::Capture() {
    using Ad = VPlayerInfoRepo::Ad;
    appVersion = VDeviceInfoRepo::AppVersion();
    abTestingValue = VPlayerInfoRepo::AbTestingValue();
    abTestingVariable = VPlayerInfoRepo::AbTestingVariable();
    retentionDay = RetentionCheckService::Retention();
    level = VPlayerInfoRepo::MaxPassedLevel();
    sessionId = VPlayerInfoRepo::SessionId();
    sessionUid = PlayTimeCheckService::SessionUid();
    inAppCount = VPlayerInfoRepo::InApp::InAppCount();
    interAdCount = Ad::AdCountOf(AdType::Interstitial);
    rewardAdCount = Ad::AdCountOf(AdType::Reward);
    // Summed from the two counts just read, so the three fields of one record agree: 3
    // interstitial and 2 reward ads give 5.
    adCount = interAdCount + rewardAdCount;
    uuid = eng::NewGuid();
    // The total, the maximum and the currency come from one call, so they belong to the same
    // reading.
    const auto ltv = VPlayerInfoRepo::InApp::InAppLtv();
    inAppLtv = ltv.total;
    maxInApp = ltv.max;
    ltvIsoCurrencyCode = ltv.isoCurrencyCode;
    adLtv = Ad::AdLtv();
    sessionsSum = PlayTimeCheckService::SessionsSum();
    activeDays = VPlayerInfoRepo::ActiveDays();
    // With nothing stored the record gets 0, and with 4 stored it gets 5. Event() is virtual, so
    // Capture has to run in the constructor of the class that names the event; from a base
    // constructor the call would not reach that override. The number is used up when the record is
    // built, so a record that is never sent leaves a gap.
    apiId = VesmarCore::VDataPool::Instance().Compute<int32_t>(
        Event() + "app_id", [](bool present, int32_t stored) { return present ? stored + 1 : 0; });
}

std::string BaseVesmarLog::InstallDay() {
    return VesmarCore::VTime::DateToString(VPlayerInfoRepo::FirstLoginDate().ToUniversalTime());
}

KeyMap BaseVesmarLog::ToDictionary() const {
    // The record's own keys have to go in first, because the additions below give way to keys
    // already present.
    KeyMap map = PlainLog::ToDictionary();
    MD::PutIfAbsent(map, MD::AsDistKey("accountId"), Nullable(VPlayerInfoRepo::StoredAccountID()));
    MD::PutIfAbsent(map, MD::AsSortKey("installVersion"), VPlayerInfoRepo::InstallVersion());
    MD::PutIfAbsent(map, MD::AsSortKey("installDay"), InstallDay());
    MD::PutIfAbsent(map, "deviceId", VDeviceInfoRepo::DeviceId());
    MD::PutIfAbsent(map, "deviceOs", VDeviceInfoRepo::DeviceOs());
    MD::PutIfAbsent(map, "deviceName", VDeviceInfoRepo::DeviceName());
    MD::PutIfAbsent(map, "deviceModel", VDeviceInfoRepo::DeviceModel());
    MD::PutIfAbsent(map, "screenWidth", VDeviceInfoRepo::ScreenWidth());
    MD::PutIfAbsent(map, "screenHeight", VDeviceInfoRepo::ScreenHeight());
    MD::PutIfAbsent(map, "screenDpi", VDeviceInfoRepo::ScreenDpi());
    MD::PutIfAbsent(map, "deviceGpu", VDeviceInfoRepo::DeviceGpu());
    MD::PutIfAbsent(map, "deviceCpu", VDeviceInfoRepo::DeviceCpu());
    MD::PutIfAbsent(map, "language", VDeviceInfoRepo::Language());
    // From here on a value that is absent adds no key, unlike accountId above, whose null is
    // handed on.
    MD::PutIfAbsentAndNotNull(map, "advertisingId", Nullable(VesmarAdvertisingId::vesmarAdvertisingId()));
    MD::PutIfAbsentAndNotNull(map, "firstIapDay", Nullable(VPlayerInfoRepo::InApp::FirstInAppDateStr()));
    const auto firstIapLevel = VPlayerInfoRepo::InApp::FirstInAppLv();
    MD::PutIfAbsentAndNotNull(map, "firstIapLevel", firstIapLevel ? eng::Json(*firstIapLevel) : eng::Json(nullptr));
    // The attribution values come last, so on an equal name both the record's fields and the
    // context keys above win over them.
    for (auto& [key, value] : VesmarAppsFlyerAndAdjust::RecordValues()) MD::PutIfAbsentAndNotNull(map, key, std::move(value));
    return map;
}

}  // namespace Vesmar::VesmarAnalytics
