/*
 * Answers attribution calls from a script that a test fills in. The setters and the Answer methods
 * share one Script behind its own mutex, so a test can change the script while another thread is
 * being answered. The Deliver methods bypass the script and pass their result straight to the base
 * class.
 */
#include "engine/sdk/fake_attribution.hpp"

#include <mutex>

#include "outcome_script.hpp"

namespace eng::sdk {

struct FakeAttribution::Script {
    std::mutex mutex;
    std::string installId = "fake-install-id";
    // The key type is a dummy: conversions always use key 0. With nothing queued and no default
    // set, the answer is None().
    detail::OutcomeScript<int, ConversionOutcome> conversions{ConversionOutcome::None()};
};

FakeAttribution::FakeAttribution() : AttributionStandIn(callbacks_), script_(std::make_unique<Script>()) {}
FakeAttribution::~FakeAttribution() = default;

void FakeAttribution::SetDelivery(Delivery delivery) { callbacks_.SetDelivery(delivery); }

void FakeAttribution::SetInstallId(std::string id) {
    std::lock_guard lock(script_->mutex);
    script_->installId = std::move(id);
}

void FakeAttribution::QueueConversion(ConversionOutcome outcome) {
    std::lock_guard lock(script_->mutex);
    script_->conversions.Queue(0, std::move(outcome));
}

void FakeAttribution::SetDefaultConversion(ConversionOutcome outcome) {
    std::lock_guard lock(script_->mutex);
    script_->conversions.SetDefault(0, std::move(outcome));
}

void FakeAttribution::DeliverConversionSuccess(std::string json) {
    DeliverConversion(ConversionOutcome::Success(std::move(json)));
}

void FakeAttribution::DeliverConversionFailure(std::string error) {
    DeliverConversion(ConversionOutcome::Failure(std::move(error)));
}

// No error text marks success; the failure variant below passes empty data and the text instead.
void FakeAttribution::DeliverAppOpen(StringMap data) { DeliverAppOpenAttribution(std::move(data), std::nullopt); }

void FakeAttribution::DeliverAppOpenFailure(std::string error) { DeliverAppOpenAttribution({}, std::move(error)); }

std::string FakeAttribution::AnswerInstallId() {
    std::lock_guard lock(script_->mutex);
    return script_->installId;
}

ConversionOutcome FakeAttribution::AnswerConversion() {
    std::lock_guard lock(script_->mutex);
    return script_->conversions.Next(0);
}

}  // namespace eng::sdk
