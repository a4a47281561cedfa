/*
 * Simulates ad mediation with outcomes scripted in advance. Setters fill the Script, and the
 * Answer methods read it when the base class asks how an initialisation, load or show should end,
 * then post the matching events. Initialisation can be held back and released later, and Emit
 * posts an event without any request. The Script's mutex is held only while its data is read or
 * changed, not while events are posted.
 */
#include "engine/sdk/fake_ad_mediation.hpp"

#include <map>
#include <mutex>

#include "outcome_script.hpp"

namespace eng::sdk {

struct FakeAdMediation::Script {
    std::mutex mutex;
    bool holdInit = false;
    // The completion kept back while holdInit is set; empty when none is waiting.
    std::function<void()> heldInit;
    detail::OutcomeScript<AdFormat, LoadOutcome> loads{LoadOutcome::Loaded()};
    detail::OutcomeScript<FullScreenFormat, ShowOutcome> shows{ShowOutcome::Completed()};
    std::map<AdFormat, AdInfo> info;
    AdReward reward{"coins", 1};
    bool tablet = false;
    std::optional<AdError> consentDialogError;
};

FakeAdMediation::FakeAdMediation() : AdMediationStandIn(callbacks_), script_(std::make_unique<Script>()) {}
FakeAdMediation::~FakeAdMediation() = default;

void FakeAdMediation::SetDelivery(Delivery delivery) { callbacks_.SetDelivery(delivery); }

// Affects only an initialisation answered after this call; one already posted is not recalled.
void FakeAdMediation::HoldInitialization() {
    std::lock_guard lock(script_->mutex);
    script_->holdInit = true;
}

void FakeAdMediation::CompleteInitialization() {
    std::function<void()> held;
    {
        std::lock_guard lock(script_->mutex);
        // Clearing the flag and taking the held completion under one lock means a concurrent
        // AnswerInitialize either stores its completion in time to be taken here or sees the flag
        // cleared and posts it itself.
        script_->holdInit = false;
        // Leaves heldInit empty, so calling this twice does not release the same completion twice.
        held.swap(script_->heldInit);
    }
    PostCallback(std::move(held));
}

void FakeAdMediation::QueueLoad(AdFormat format, LoadOutcome outcome) {
    std::lock_guard lock(script_->mutex);
    script_->loads.Queue(format, std::move(outcome));
}

void FakeAdMediation::SetDefaultLoad(AdFormat format, LoadOutcome outcome) {
    std::lock_guard lock(script_->mutex);
    script_->loads.SetDefault(format, std::move(outcome));
}

void FakeAdMediation::QueueShow(FullScreenFormat format, ShowOutcome outcome) {
    std::lock_guard lock(script_->mutex);
    script_->shows.Queue(format, std::move(outcome));
}

void FakeAdMediation::SetDefaultShow(FullScreenFormat format, ShowOutcome outcome) {
    std::lock_guard lock(script_->mutex);
    script_->shows.SetDefault(format, std::move(outcome));
}

void FakeAdMediation::SetAdInfo(AdFormat format, AdInfo info) {
    std::lock_guard lock(script_->mutex);
    // Replaces the whole AdInfo for this format, so fields the caller leaves at their defaults do
    // not fall back to the FakeNetwork values.
    script_->info[format] = std::move(info);
}

void FakeAdMediation::SetReward(AdReward reward) {
    std::lock_guard lock(script_->mutex);
    script_->reward = std::move(reward);
}

void FakeAdMediation::SetTablet(bool tablet) {
    std::lock_guard lock(script_->mutex);
    script_->tablet = tablet;
}

// An empty optional means the dialog ends without an error, which is also the initial setting.
void FakeAdMediation::SetConsentDialogResult(std::optional<AdError> error) {
    std::lock_guard lock(script_->mutex);
    script_->consentDialogError = std::move(error);
}

void FakeAdMediation::Emit(AdEvent event, AdFormat format, const std::string& unit, const std::string& placement,
                           AdError error) {
    AdReward reward;
    {
        std::lock_guard lock(script_->mutex);
        // Copied out so that the lock is gone before InfoFor is called; BaseInfo takes the same
        // non-recursive mutex. The reward is passed along whatever the event or format is.
        reward = script_->reward;
    }
    PostEvent(event, format, unit, InfoFor(format, unit, placement), std::move(error), std::move(reward));
}

void FakeAdMediation::AnswerInitialize(std::function<void()> deliver) {
    {
        std::lock_guard lock(script_->mutex);
        if (script_->holdInit) {
            // Only one completion is kept, so a second initialisation while holding replaces the
            // first.
            script_->heldInit = std::move(deliver);
            return;
        }
    }
    PostCallback(std::move(deliver));
}

void FakeAdMediation::AnswerLoad(AdFormat format, const std::string& unit) {
    LoadOutcome o;
    {
        std::lock_guard lock(script_->mutex);
        // The outcome is taken under the lock and acted on after its release, because posting with
        // inline delivery can run listener code that comes back to this object.
        o = script_->loads.Next(format);
    }
    // An outcome of any other kind posts nothing, which leaves the load unanswered until an event
    // is sent with Emit.
    if (o.kind == LoadOutcome::Kind::Loaded)
        PostEvent(AdEvent::Loaded, format, unit, InfoFor(format, unit, ""));
    else if (o.kind == LoadOutcome::Kind::Failed)
        PostEvent(AdEvent::LoadFailed, format, unit, InfoFor(format, unit, ""), o.error);
}

void FakeAdMediation::AnswerShow(FullScreenFormat format, const std::string& unit, const AdInfo& info) {
    ShowOutcome o;
    std::optional<AdReward> reward;
    {
        std::lock_guard lock(script_->mutex);
        o = script_->shows.Next(format);
        // Both conditions matter: a rewarded ad that was closed early, or a completed ad of
        // another format, carries no reward.
        if (format == FullScreenFormat::Rewarded && o.kind == ShowOutcome::Kind::Completed) reward = script_->reward;
    }
    const AdFormat f = ToAdFormat(format);
    switch (o.kind) {
        case ShowOutcome::Kind::Completed:
        // Both kinds post the same play-through; an early close differs only in its empty reward.
        case ShowOutcome::Kind::ClosedEarly: PostPlayThrough(f, unit, info, reward); break;
        case ShowOutcome::Kind::DisplayFailed: PostEvent(AdEvent::DisplayFailed, f, unit, info, o.error); break;
        // No event is posted, so the show stays open until Emit supplies what should happen next.
        case ShowOutcome::Kind::Pending: break;
    }
}

bool FakeAdMediation::AnswerIsTablet() {
    std::lock_guard lock(script_->mutex);
    return script_->tablet;
}

std::optional<AdError> FakeAdMediation::AnswerConsentDialog() {
    std::lock_guard lock(script_->mutex);
    return script_->consentDialogError;
}

AdInfo FakeAdMediation::BaseInfo(AdFormat format) {
    std::lock_guard lock(script_->mutex);
    auto it = script_->info.find(format);
    // Info set for the format is used as a whole; otherwise the ad gets the built-in values, with
    // a revenue of 0.01.
    return it != script_->info.end() ? it->second : AdInfo{"FakeNetwork", "", "", 0.01, "exact", ""};
}

}  // namespace eng::sdk
