/*
 * Turns static calls with plain values into publisher records, each built and sent in one
 * expression, and drops calls made before the SDK's init is complete. Tutorial steps are the
 * exception: early ones wait in a mutex-guarded queue until the init-complete handler empties it.
 * That handler is attached to the SDK's event by a start-up hook. Preferences hold the first login
 * and each tutorial step to one send per installation.
 */
#include "ads_analytics/analytics/vesmar_sdk_zembra_init.hpp"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ads_analytics/analytics/passed_level.hpp"
#include "engine/core/timespan.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/startup.hpp"
#include "publisher_sdk/analytics/records.hpp"
#include "publisher_sdk/core/vesmar_main.hpp"

namespace analytics = Vesmar::VesmarAnalytics;
using Vesmar::VesmarCore::VesmarMain;

eng::Handle<VesmarSDKZembraInit> VesmarSDKZembraInit::instance;

namespace {

constexpr const char* kFirstLoginKey = "isFirstLogin";

// The level is the one passed in when the step ended, so a late send does not report the level
// reached by then.
struct PendingStep {
    int32_t level;
    int32_t step;
};

// The mutex guards both other fields. A subscription of 0 means that no handler is attached.
struct BridgeState {
    std::mutex mutex;
    Vesmar::VesmarCore::VEvent::Token subscription = 0;
    std::vector<PendingStep> pendingSteps;
};

BridgeState& State() {
    // Built at the first call, so code that runs early in start-up can use it whatever the order
    // of static construction.
    static BridgeState state;
    return state;
}

// Step 3 gives "tut_step_3", which serves as preference key and as funnel action. Another format
// would make steps already reported go out again.
std::string TutorialStepKey(int32_t step) { return "tut_step_" + std::to_string(step); }

// Sends the step unless its preference says it was sent; sets the preference with the record.
void SendTutorialStep(const PendingStep& p) {
    // Call this only after init: FunnelLog would otherwise drop the record while the preference
    // already marks it as sent.
    const std::string key = TutorialStepKey(p.step);
    if (eng::Prefs::GetInt(key, 0) != 0) return;
    eng::Prefs::SetInt(key, 1);
    VesmarSDKZembraInit::FunnelLog(p.level, VesmarSDKZembraInit::ProgressFunnel, key, p.step);
}


}  // namespace

void VesmarSDKZembraInit::Awake() {
    if (!instance.Live()) instance = this;
}

void VesmarSDKZembraInit::FunnelLog(int32_t maxPassedLevel, const std::string& funnelName, const std::string& action,
                                    int32_t priority) {
    if (!IsInitComlete()) return;
    // The level is the first argument of the call but the last of the record.
    std::make_shared<analytics::VFunnelLog>(funnelName, action, priority, maxPassedLevel)->Send();
}

void VesmarSDKZembraInit::LevelLog(int32_t level, int64_t duration, int32_t wave, const std::string& dificulty,
                                   LevelStatus status) {
    if (!IsInitComlete()) return;
    // The duration is in whole seconds, so 90 becomes a span of one and a half minutes.
    std::make_shared<analytics::VLevelLog>(level, dificulty, status,
                                           eng::TimeSpan::FromSeconds(static_cast<double>(duration)), wave)
        ->Send();
}

void VesmarSDKZembraInit::AdsLog(AdType type, const std::string& adWhere, const std::string& adPrecision,
                                 const std::string& adCountry, double adRev, const std::string& adNetwork,
                                 const std::string& adMediation, int32_t currentLevel, std::optional<double> adLtv) {
    if (!IsInitComlete()) return;
    std::make_shared<analytics::VAdLog>(type, adWhere, adPrecision, adCountry, adRev, adNetwork, adMediation,
                                        currentLevel, adLtv)
        ->Send();
}

void VesmarSDKZembraInit::ResourceLog(int32_t maxPassedLevel, FlowType flowType, const std::string& itemType,
                                      const std::string& itemId, const std::string& currency, int64_t amount) {
    if (!IsInitComlete()) return;
    std::make_shared<analytics::VResourceLog>(flowType, itemType, currency, itemId, amount, maxPassedLevel)->Send();
}

void VesmarSDKZembraInit::SessionLog(int32_t maxPassedLevel, int64_t sessionTime, const std::string& gameMod) {
    if (!IsInitComlete()) return;
    std::make_shared<analytics::VSessionLog>(gameMod, eng::TimeSpan::FromSeconds(static_cast<double>(sessionTime)),
                                             maxPassedLevel)
        ->Send();
}

bool VesmarSDKZembraInit::IsInitComlete() { return VesmarMain::InitComplete(); }

void VesmarSDKZembraInit::TutorialStepLog(int32_t maxPassedLevel, int32_t step) {
    if (IsInitComlete()) return SendTutorialStep({maxPassedLevel, step});
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.pendingSteps.push_back({maxPassedLevel, step});
}

void VesmarSDKZembraInit::RegisterStartupHook() {
    eng::StartupHooks::Register(eng::StartupPhase::BeforeSplash, "VesmarSDKZembraInit::SubscribeInitComplete",
                                &VesmarSDKZembraInit::SubscribeInitComplete);
}

void VesmarSDKZembraInit::SubscribeInitComplete() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // A second run must not add a second handler, or each init event would be handled twice.
    if (state.subscription != 0) return;
    state.subscription =
        VesmarMain::OnInitComplete.Add([](const void*, const Vesmar::VesmarCore::VEventArgs&) { VesmarMain_OnInitComplete(); });
}

void VesmarSDKZembraInit::VesmarMain_OnInitComplete() {
    isInited = true;
    // Used for "first_login" only, since queued steps carry their own level; it is 0 when no
    // player record exists yet.
    const int32_t level = AnalyticsPassedLevel();
    if (eng::Prefs::GetInt(kFirstLoginKey, 0) == 0) {
        eng::Prefs::SetInt(kFirstLoginKey, 1);
        FunnelLog(level, ProgressFunnel, "first_login", 0);
    }
    std::vector<PendingStep> pending;
    {
        // The queue is taken out under the lock and sent after its release, because a send that
        // led back to TutorialStepLog must not meet a mutex this thread still holds.
        auto& state = State();
        std::lock_guard lock(state.mutex);
        pending = std::exchange(state.pendingSteps, {});
    }
    // Steps go out in the order they were queued. One queued twice is sent once, as the first send
    // sets its preference.
    for (const auto& p : pending) SendTutorialStep(p);
}

void VesmarSDKZembraInit::ResetForTests() {
    instance = nullptr;
    isInited = false;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Detached before the token is cleared; a later SubscribeInitComplete would otherwise leave
    // two handlers on the event.
    if (state.subscription != 0) VesmarMain::OnInitComplete.Remove(state.subscription);
    state.subscription = 0;
    state.pendingSteps.clear();
}
