#pragma once
/// Header-bidding SDK for desktop runs: every bid of a live request succeeds after a short
/// delay with a small response text naming the size and the slot.

#include <chrono>

#include "engine/sdk/header_bidding_stand_in.hpp"

namespace eng::sdk {

class DesktopHeaderBidding final : public HeaderBiddingStandIn {
public:
    /// `delay`: time from `LoadAd` to its answer.
    explicit DesktopHeaderBidding(std::chrono::milliseconds delay = std::chrono::milliseconds(100))
        : HeaderBiddingStandIn(callbacks_), delay_(delay) {}

protected:
    BidOutcome AnswerBannerLoad(const BannerBidRequest& request) override;
    Ms AnswerDelay() override { return delay_; }

private:
    const Ms delay_;
    CallbackThread callbacks_;  // last: delivery stops before anything else of this is torn down
};

}  // namespace eng::sdk
