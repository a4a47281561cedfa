#pragma once
/// The header-bidding SDK that bids on banner slots before the mediation SDK loads them.
///
/// `Initialize` once with the options; then per banner load: create a request of a size for a
/// slot, `LoadAd` it, which ends in exactly one of success (the bid response, handed on to the
/// mediation SDK as a banner extra parameter) or failure, delivered on the SDK's callback
/// thread; then `Release` the request. A released request delivers nothing more. Loads before
/// `Initialize` or of an unknown request fail. Implementations record every call in `Calls()`.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/sdk/call_log.hpp"

namespace eng::sdk {

/// How the SDK treats rich-media (MRAID) creatives.
enum class MraidPolicy { Default, Custom };

/// Options of `HeaderBidding::Initialize`.
struct HeaderBiddingOptions {
    std::string appId;
    bool testing = false;
    bool logging = false;
    bool useGeoLocation = false;
    MraidPolicy mraidPolicy = MraidPolicy::Default;
    /// The mediation SDK the bids are made for.
    std::string adNetwork;
    /// Rich-media versions the app supports, for example "1.0", "2.0", "3.0".
    std::vector<std::string> mraidVersions;

    /// Field-wise equality.
    bool operator==(const HeaderBiddingOptions&) const = default;
};

/// Why a bid failed.
struct BidError {
    int code = 0;
    std::string message;

    /// Field-wise equality.
    bool operator==(const BidError&) const = default;
};

/// Handle of one banner request.
using BidRequestId = uint64_t;

inline constexpr int kBidErrorNotInitialised = -2;  // LoadAd before Initialize
inline constexpr int kBidErrorUnknownRequest = -3;  // LoadAd of a request never created or released
inline constexpr int kBidErrorNoBid = 204;          // no bidder answered

using BidSuccess = std::function<void(const std::string& response)>;
using BidFailure = std::function<void(const BidError& error)>;

/// Name of a policy ("Default", "Custom").
const char* MraidPolicyName(MraidPolicy policy);

class HeaderBidding {
public:
    virtual ~HeaderBidding() = default;

    /// Starts the SDK with its options.
    virtual void Initialize(const HeaderBiddingOptions& options) = 0;
    /// A request for a banner of `width` x `height` for `slotId`.
    virtual BidRequestId CreateBannerRequest(int width, int height, const std::string& slotId) = 0;
    /// Asks for a bid; exactly one of the two callbacks follows on the callback thread.
    virtual void LoadAd(BidRequestId request, BidSuccess onSuccess, BidFailure onFailure) = 0;
    /// Releases the request; an answer not yet delivered is dropped.
    virtual void Release(BidRequestId request) = 0;
    /// Every call made so far.
    virtual const CallLog& Calls() const = 0;
};

}  // namespace eng::sdk
