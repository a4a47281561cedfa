#pragma once
/// Scriptable ad-mediation SDK for tests.
///
/// Out of the box every load succeeds and every show plays through (displayed, revenue paid,
/// reward received for rewarded ads, hidden), each callback on the fake's callback thread.
/// Tests change that per format: queue one-shot load and show outcomes, change the defaults
/// used when the queue is empty, hold the initialisation, or leave an outcome pending and fire
/// any callback themselves with `Emit`. `SetDelivery(Delivery::Inline)` delivers on the calling
/// thread instead. `WaitIdle` waits for the callbacks posted so far.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/ad_mediation_stand_in.hpp"

namespace eng::sdk {

/// How the fake answers one load.
struct LoadOutcome {
    enum class Kind { Loaded, Failed, Pending };
    Kind kind = Kind::Loaded;
    AdError error;

    /// Loaded follows.
    static LoadOutcome Loaded() { return {}; }
    /// Load-failed with this error follows.
    static LoadOutcome Failed(int code, std::string message) { return {Kind::Failed, {code, std::move(message)}}; }
    /// Nothing follows; the test emits the answer.
    static LoadOutcome Pending() { return {Kind::Pending, {}}; }
};

/// How the fake answers one show of a loaded ad.
struct ShowOutcome {
    enum class Kind { Completed, ClosedEarly, DisplayFailed, Pending };
    Kind kind = Kind::Completed;
    AdError error;

    /// Displayed, revenue paid, reward received (rewarded only), hidden.
    static ShowOutcome Completed() { return {}; }
    /// Displayed, revenue paid, hidden; no reward.
    static ShowOutcome ClosedEarly() { return {Kind::ClosedEarly, {}}; }
    /// Display-failed with this error.
    static ShowOutcome DisplayFailed(int code, std::string message) {
        return {Kind::DisplayFailed, {code, std::move(message)}};
    }
    /// Nothing follows; the test emits the callbacks.
    static ShowOutcome Pending() { return {Kind::Pending, {}}; }
};

class FakeAdMediation final : public AdMediationStandIn {
public:
    FakeAdMediation();
    ~FakeAdMediation() override;

    /// Where callbacks run from now on (default: the fake's callback thread).
    void SetDelivery(Delivery delivery);

    /// Makes `Initialize` wait for `CompleteInitialization` instead of answering at once.
    void HoldInitialization();
    /// Delivers the held "initialised" callback (if `Initialize` was called).
    void CompleteInitialization();

    /// The next load of `format` answers with `outcome` (queued, one-shot; banners included:
    /// a banner loads when it is created).
    void QueueLoad(AdFormat format, LoadOutcome outcome);
    /// The answer of loads of `format` once its queue is empty (initially `Loaded`).
    void SetDefaultLoad(AdFormat format, LoadOutcome outcome);
    /// The next show of a loaded `format` ad answers with `outcome` (queued, one-shot).
    void QueueShow(FullScreenFormat format, ShowOutcome outcome);
    /// The answer of shows of `format` once its queue is empty (initially `Completed`).
    void SetDefaultShow(FullScreenFormat format, ShowOutcome outcome);

    /// Network, revenue and precision of the ad information sent for `format`; the format, the
    /// unit and the placement are always filled in by the fake.
    void SetAdInfo(AdFormat format, AdInfo info);
    /// What rewarded ads grant (default: "coins", 1).
    void SetReward(AdReward reward);
    /// The answer of `IsTablet` (default false).
    void SetTablet(bool tablet);
    /// The error the consent dialog completes with (default: none).
    void SetConsentDialogResult(std::optional<AdError> error);

    /// Fires one callback of `format` for `unit` as the SDK would, on the callback thread.
    /// Loaded marks a full-screen unit ready; load-failed marks it not ready.
    void Emit(AdEvent event, AdFormat format, const std::string& unit, const std::string& placement = "",
              AdError error = {});

protected:
    void AnswerInitialize(std::function<void()> deliver) override;
    void AnswerLoad(AdFormat format, const std::string& unit) override;
    void AnswerShow(FullScreenFormat format, const std::string& unit, const AdInfo& info) override;
    bool AnswerIsTablet() override;
    std::optional<AdError> AnswerConsentDialog() override;
    AdInfo BaseInfo(AdFormat format) override;

private:
    struct Script;
    std::unique_ptr<Script> script_;
    CallbackThread callbacks_;  // last: delivery stops before anything else of this is torn down
};

}  // namespace eng::sdk
