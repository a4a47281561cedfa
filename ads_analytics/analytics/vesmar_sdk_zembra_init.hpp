#pragma once
// The game's bridge to the publisher SDK's analytics records: static calls with plain values,
// each building and sending one record, and each a silent no-op (no record, no counter touched)
// until the publisher SDK's start-up has succeeded. When it has, the bridge sends the
// once-per-installation "first_login" step of the progress funnel (preference "isFirstLogin")
// and the tutorial funnel steps that ended before.
//
// A tutorial step's preference "tut_step_N" is set only when its record is actually sent; a step
// that ends before the start-up is kept (for this process) and sent by the init-complete handler.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/scene.hpp"
#include "publisher_sdk/analytics/ad_type.hpp"
#include "publisher_sdk/analytics/log_enums.hpp"

class VesmarSDKZembraInit : public eng::Component {
public:
    using AdType = Vesmar::VesmarAnalytics::AdType;
    using FlowType = Vesmar::VesmarAnalytics::FlowType;
    using LevelStatus = Vesmar::VesmarAnalytics::LevelStatus;

    /// The first copy to wake; a later copy does not replace it.
    static eng::Handle<VesmarSDKZembraInit> instance;
    /// Set when the publisher SDK reports its start-up complete.
    static inline std::atomic<bool> isInited{false};
    /// The funnel of the game's progress steps.
    static constexpr const char* ProgressFunnel = "LevelProgress";

    void Awake() override;

    static void FunnelLog(int32_t maxPassedLevel, const std::string& funnelName, const std::string& action,
                          int32_t priority);
    static void LevelLog(int32_t level, int64_t duration, int32_t wave, const std::string& dificulty,
                         LevelStatus status);
    static void AdsLog(AdType type, const std::string& adWhere, const std::string& adPrecision,
                       const std::string& adCountry, double adRev, const std::string& adNetwork,
                       const std::string& adMediation, int32_t currentLevel,
                       std::optional<double> adLtv = std::nullopt);
    /// Note the order: item id before currency here, currency before item id in the record.
    static void ResourceLog(int32_t maxPassedLevel, FlowType flowType, const std::string& itemType,
                            const std::string& itemId, const std::string& currency, int64_t amount);
    static void SessionLog(int32_t maxPassedLevel, int64_t sessionTime, const std::string& gameMod);
    /// True once the publisher SDK's start-up has succeeded.
    static bool IsInitComlete();

    /// The progress funnel's tutorial step `step` ("tut_step_" + step, priority step), once per
    /// installation; kept until the start-up has succeeded.
    static void TutorialStepLog(int32_t maxPassedLevel, int32_t step);

    /// Registers the start-up hook (before the splash screen) that subscribes to the SDK's init
    /// complete event.
    static void RegisterStartupHook();
    /// The hook's body: subscribes the init-complete handler (once per process).
    static void SubscribeInitComplete();

    /// Forgets the instance, the flag, the subscription and the kept steps (tests).
    static void ResetForTests();

private:
    static void VesmarMain_OnInitComplete();
};
