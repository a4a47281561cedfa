#pragma once
/// Scriptable header-bidding SDK for tests. Bids succeed with the response "fake-bid" unless a
/// test queues other outcomes or changes the default; a pending bid waits for `Complete`.
/// Answers come on the fake's callback thread unless delivery is switched to inline.

#include <memory>

#include "engine/sdk/header_bidding_stand_in.hpp"

namespace eng::sdk {

class FakeHeaderBidding final : public HeaderBiddingStandIn {
public:
    FakeHeaderBidding();
    ~FakeHeaderBidding() override;

    /// Where callbacks run from now on (default: the fake's callback thread).
    void SetDelivery(Delivery delivery);
    /// The next bid answers with `outcome` (queued, one-shot).
    void QueueBannerResult(BidOutcome outcome);
    /// The answer of bids once the queue is empty.
    void SetDefaultBannerResult(BidOutcome outcome);
    /// Ends a pending bid of `request`; false when it has none.
    bool Complete(BidRequestId request, BidOutcome outcome);

protected:
    BidOutcome AnswerBannerLoad(const BannerBidRequest& request) override;

private:
    struct Script;
    std::unique_ptr<Script> script_;
    CallbackThread callbacks_;  // last: delivery stops before anything else of this is torn down
};

}  // namespace eng::sdk
