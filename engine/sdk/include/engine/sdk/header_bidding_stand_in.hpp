#pragma once
/// What the desktop and the fake header-bidding SDKs share: the call log, the live requests,
/// the rules for loads before `Initialize`, of unknown and of released requests, and delivery on
/// the callback thread. A subclass decides how each bid of a live request ends.

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/sdk/callback_thread.hpp"
#include "engine/sdk/header_bidding.hpp"

namespace eng::sdk {

/// One banner request as created.
struct BannerBidRequest {
    BidRequestId id = 0;
    int width = 0;
    int height = 0;
    std::string slotId;
};

/// How one bid ends.
struct BidOutcome {
    enum class Kind { Success, Failure, Pending };
    Kind kind = Kind::Success;
    std::string response;
    BidError error;

    /// Success with this response.
    static BidOutcome Success(std::string response) { return {Kind::Success, std::move(response), {}}; }
    /// Failure with this error.
    static BidOutcome Failure(int code, std::string message) { return {Kind::Failure, {}, {code, std::move(message)}}; }
    /// Nothing yet; the answer comes later through `CompletePending`.
    static BidOutcome Pending() { return {Kind::Pending, {}, {}}; }
};

class HeaderBiddingStandIn : public HeaderBidding {
public:
    ~HeaderBiddingStandIn() override;

    // HeaderBidding: each call is recorded first.
    void Initialize(const HeaderBiddingOptions& options) final;
    BidRequestId CreateBannerRequest(int width, int height, const std::string& slotId) final;
    void LoadAd(BidRequestId request, BidSuccess onSuccess, BidFailure onFailure) final;
    void Release(BidRequestId request) final;
    const CallLog& Calls() const final;

    /// The options of the last `Initialize`, none before it.
    std::optional<HeaderBiddingOptions> Options() const;
    /// Waits until every callback posted so far has run.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));

protected:
    using Ms = std::chrono::milliseconds;

    /// `callbacks`: the concrete stand-in's own callback thread, declared as its last member so
    /// that delivery stops before anything else of the stand-in is torn down. Only bound here.
    explicit HeaderBiddingStandIn(CallbackThread& callbacks);

    /// How the bid of a live request ends.
    virtual BidOutcome AnswerBannerLoad(const BannerBidRequest& request) = 0;
    /// Time from `LoadAd` to its answer.
    virtual Ms AnswerDelay() { return Ms(0); }

    /// Ends a bid left pending; false when `request` has no pending bid (or was released).
    bool CompletePending(BidRequestId request, BidOutcome outcome);

private:
    struct Core;
    std::unique_ptr<Core> core_;
};

}  // namespace eng::sdk
