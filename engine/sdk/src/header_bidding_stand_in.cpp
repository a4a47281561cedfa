#include "engine/sdk/header_bidding_stand_in.hpp"

#include <map>
#include <mutex>

#include "arg_text.hpp"

namespace eng::sdk {

struct HeaderBiddingStandIn::Core {
    // One created and not yet released request. The callbacks are stored here only while a load is
    // parked as pending.
    struct Live {
        BannerBidRequest request;
        bool pending = false;
        BidSuccess onSuccess;
        BidFailure onFailure;
    };

    std::mutex mutex;
    std::optional<HeaderBiddingOptions> options;
    std::map<BidRequestId, Live> requests;
    // Ids count up and are not reused, so a late result for a released id cannot reach a newer
    // request.
    BidRequestId nextId = 1;
    CallLog calls;
    CallbackThread& thread;  // the concrete stand-in's, which stops it before this goes

    explicit Core(CallbackThread& delivery) : thread(delivery) {}

    /// Delivers `outcome`; with `onlyIfLive`, nothing when the request was released meanwhile.
    void Post(BidRequestId id, bool onlyIfLive, BidOutcome outcome, BidSuccess onSuccess, BidFailure onFailure,
              Ms delay) {
        thread.Post(
            [this, id, onlyIfLive, outcome = std::move(outcome), onSuccess = std::move(onSuccess),
             onFailure = std::move(onFailure)] {
                if (onlyIfLive) {
                    // The lock covers only the lookup, so the callbacks below may call LoadAd or
                    // Release without deadlocking. A release after this check no longer stops the
                    // callback.
                    std::lock_guard lock(mutex);
                    if (!requests.count(id)) return;
                }
                if (outcome.kind == BidOutcome::Kind::Success) {
                    if (onSuccess) onSuccess(outcome.response);
                } else if (onFailure) {
                    onFailure(outcome.error);
                }
            },
            delay);
    }
};

HeaderBiddingStandIn::HeaderBiddingStandIn(CallbackThread& callbacks) : core_(std::make_unique<Core>(callbacks)) {}
HeaderBiddingStandIn::~HeaderBiddingStandIn() = default;

void HeaderBiddingStandIn::Initialize(const HeaderBiddingOptions& options) {
    using detail::Text;
    std::string versions;
    // Joins with commas for the log: "2.0" and "3.0" become "2.0,3.0".
    for (const auto& v : options.mraidVersions) versions += (versions.empty() ? "" : ",") + v;
    core_->calls.Record("Initialize", {options.appId, Text(options.testing), Text(options.logging),
                                       Text(options.useGeoLocation), MraidPolicyName(options.mraidPolicy),
                                       options.adNetwork, versions});
    std::lock_guard lock(core_->mutex);
    core_->options = options;
}

BidRequestId HeaderBiddingStandIn::CreateBannerRequest(int width, int height, const std::string& slotId) {
    using detail::Text;
    core_->calls.Record("CreateBannerRequest", {Text(width), Text(height), slotId});
    std::lock_guard lock(core_->mutex);
    BidRequestId id = core_->nextId++;
    core_->requests[id].request = {id, width, height, slotId};
    return id;
}

void HeaderBiddingStandIn::LoadAd(BidRequestId request, BidSuccess onSuccess, BidFailure onFailure) {
    core_->calls.Record("LoadAd", {detail::Text(request)});
    // A copy, so that the answer can be worked out without the lock.
    BannerBidRequest live;
    std::optional<BidOutcome> refused;
    {
        std::lock_guard lock(core_->mutex);
        auto it = core_->requests.find(request);
        // Checked first: before Initialize, even an unknown id reports "not initialised".
        if (!core_->options)
            refused = BidOutcome::Failure(kBidErrorNotInitialised, "the SDK is not initialised");
        else if (it == core_->requests.end())
            refused = BidOutcome::Failure(kBidErrorUnknownRequest, "unknown or released request");
        else
            live = it->second.request;
    }
    if (refused) {
        // Posted without the liveness check, which would swallow the failure for an unknown id.
        core_->Post(request, false, std::move(*refused), std::move(onSuccess), std::move(onFailure), AnswerDelay());
        return;
    }
    BidOutcome outcome = AnswerBannerLoad(live);
    if (outcome.kind == BidOutcome::Kind::Pending) {
        std::lock_guard lock(core_->mutex);
        // Looked up again because the request may have been released while AnswerBannerLoad ran;
        // its callbacks are then dropped.
        auto it = core_->requests.find(request);
        if (it != core_->requests.end()) {
            it->second.pending = true;
            it->second.onSuccess = std::move(onSuccess);
            it->second.onFailure = std::move(onFailure);
        }
        return;
    }
    core_->Post(request, true, std::move(outcome), std::move(onSuccess), std::move(onFailure), AnswerDelay());
}

void HeaderBiddingStandIn::Release(BidRequestId request) {
    core_->calls.Record("Release", {detail::Text(request)});
    std::lock_guard lock(core_->mutex);
    // Drops parked callbacks too, and silences a posted result that has not yet passed its
    // liveness check.
    core_->requests.erase(request);
}

const CallLog& HeaderBiddingStandIn::Calls() const { return core_->calls; }

std::optional<HeaderBiddingOptions> HeaderBiddingStandIn::Options() const {
    std::lock_guard lock(core_->mutex);
    return core_->options;
}

bool HeaderBiddingStandIn::WaitIdle(std::chrono::milliseconds timeout) { return core_->thread.WaitIdle(timeout); }

bool HeaderBiddingStandIn::CompletePending(BidRequestId request, BidOutcome outcome) {
    if (outcome.kind == BidOutcome::Kind::Pending) return false;
    BidSuccess onSuccess;
    BidFailure onFailure;
    {
        std::lock_guard lock(core_->mutex);
        auto it = core_->requests.find(request);
        // Clearing the flag under the same lock makes a second completion return false, so one
        // parked load is completed once.
        if (it == core_->requests.end() || !it->second.pending) return false;
        it->second.pending = false;
        onSuccess = std::move(it->second.onSuccess);
        onFailure = std::move(it->second.onFailure);
    }
    core_->Post(request, true, std::move(outcome), std::move(onSuccess), std::move(onFailure), AnswerDelay());
    // True means the result was posted; a release before delivery still suppresses it.
    return true;
}

}  // namespace eng::sdk
