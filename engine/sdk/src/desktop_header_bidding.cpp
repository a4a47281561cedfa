/*
 * Answers each banner request with a bid built from it: 320 by 50 for slot "top" gives
 * "desktop-bid:320x50:top".
 */
#include "engine/sdk/desktop_header_bidding.hpp"

namespace eng::sdk {

BidOutcome DesktopHeaderBidding::AnswerBannerLoad(const BannerBidRequest& request) {
    return BidOutcome::Success("desktop-bid:" + std::to_string(request.width) + "x" + std::to_string(request.height) +
                               ":" + request.slotId);
}

}  // namespace eng::sdk
