/*
 * Answers banner bid loads from a script with a single queue, whatever the request asks for. A
 * scripted Pending outcome leaves the load open until Complete supplies the real one.
 */
#include "engine/sdk/fake_header_bidding.hpp"

#include <mutex>

#include "outcome_script.hpp"

namespace eng::sdk {

struct FakeHeaderBidding::Script {
    std::mutex mutex;
    // Keyed by a constant 0; the unscripted answer is a successful "fake-bid".
    detail::OutcomeScript<int, BidOutcome> bids{BidOutcome::Success("fake-bid")};
};

FakeHeaderBidding::FakeHeaderBidding() : HeaderBiddingStandIn(callbacks_), script_(std::make_unique<Script>()) {}
FakeHeaderBidding::~FakeHeaderBidding() = default;

void FakeHeaderBidding::SetDelivery(Delivery delivery) { callbacks_.SetDelivery(delivery); }

void FakeHeaderBidding::QueueBannerResult(BidOutcome outcome) {
    std::lock_guard lock(script_->mutex);
    script_->bids.Queue(0, std::move(outcome));
}

void FakeHeaderBidding::SetDefaultBannerResult(BidOutcome outcome) {
    std::lock_guard lock(script_->mutex);
    script_->bids.SetDefault(0, std::move(outcome));
}

// Returns false when the request is unknown or not pending, or when `outcome` is itself Pending.
bool FakeHeaderBidding::Complete(BidRequestId request, BidOutcome outcome) {
    return CompletePending(request, std::move(outcome));
}

BidOutcome FakeHeaderBidding::AnswerBannerLoad(const BannerBidRequest& /*request*/) {
    std::lock_guard lock(script_->mutex);
    return script_->bids.Next(0);
}

}  // namespace eng::sdk
