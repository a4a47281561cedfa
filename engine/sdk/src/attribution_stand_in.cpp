/*
 * Simulates an attribution service in memory. Init stores the keys and an optional listener, and
 * Start, which needs a prior Init, obtains an install id and sends the conversion outcome to that
 * listener through the callback thread. Events and revenue reports are stored first and then
 * handed to hooks that a derived class can override. One mutex guards the stored state, and it is
 * released before any hook, answer or listener callback runs.
 */
#include "engine/sdk/attribution_stand_in.hpp"

#include <mutex>

#include "arg_text.hpp"
#include "engine/core/log.hpp"

namespace eng::sdk {
namespace {

// Appends the map entries to the fixed arguments as key=value, so head {"buy"} with {"sku":"a"}
// becomes {"buy", "sku=a"}.
std::vector<std::string> MapArgs(std::vector<std::string> head, const StringMap& values) {
    for (const auto& [k, v] : values) head.push_back(k + "=" + v);
    return head;
}

}  // namespace

struct AttributionStandIn::Core {
    std::mutex mutex;
    bool debug = false;
    bool initialised = false;
    bool started = false;
    std::string devKey;
    std::string appId;
    std::optional<ConversionListener> listener;
    std::string customerUserId;
    std::string installId;
    std::vector<AttributionEvent> events;
    std::vector<AdRevenueReport> revenues;
    CallLog calls;
    CallbackThread& thread;  // the concrete stand-in's, which stops it before this goes

    explicit Core(CallbackThread& delivery) : thread(delivery) {}

    // Returns a copy, so a callback can be prepared and run without holding the mutex, even if
    // Init replaces the listener meanwhile.
    std::optional<ConversionListener> Listener() {
        std::lock_guard lock(mutex);
        return listener;
    }
};

AttributionStandIn::AttributionStandIn(CallbackThread& callbacks) : core_(std::make_unique<Core>(callbacks)) {}
AttributionStandIn::~AttributionStandIn() = default;

void AttributionStandIn::SetIsDebug(bool debug) {
    core_->calls.Record("SetIsDebug", {detail::Text(debug)});
    std::lock_guard lock(core_->mutex);
    core_->debug = debug;
}

void AttributionStandIn::Init(const std::string& devKey, const std::string& appId,
                              std::optional<ConversionListener> listener) {
    // The key is redacted and the listener reduced to "true" or "false", so the call log does not
    // hold the key itself.
    core_->calls.Record("Init", {detail::Redacted(devKey), appId, detail::Text(listener.has_value())});
    std::lock_guard lock(core_->mutex);
    core_->initialised = true;
    core_->devKey = devKey;
    core_->appId = appId;
    // A repeated Init replaces the listener for later deliveries, while callbacks already posted
    // keep the copy they captured. The started flag and the install id are left as they were.
    core_->listener = std::move(listener);
}

void AttributionStandIn::Start() {
    core_->calls.Record("Start");
    bool firstStart = false;
    {
        std::lock_guard lock(core_->mutex);
        // The call has already been recorded at this point, but an early Start changes no state
        // and delivers no conversion.
        if (!core_->initialised) {
            Log::Warning("Attribution: Start before Init is ignored");
            return;
        }
        // Testing and setting the flag under one lock means that of two concurrent Start calls
        // only one sees firstStart as true and requests an install id.
        firstStart = !core_->started;
        core_->started = true;
    }
    if (firstStart) {
        // Called without the lock so an override can use the accessors. Until the result is stored
        // below, IsStarted() can already be true while GetInstallId() still returns an empty
        // string.
        std::string id = AnswerInstallId();
        std::lock_guard lock(core_->mutex);
        core_->installId = std::move(id);
    }
    // Outside the firstStart branch, so each accepted Start delivers a conversion again, while the
    // install id stays the same.
    DeliverConversion(AnswerConversion(), AnswerDelay());
}

void AttributionStandIn::SendEvent(const std::string& name, const StringMap& values) {
    core_->calls.Record("SendEvent", MapArgs({name}, values));
    AttributionEvent event{name, values};
    {
        std::lock_guard lock(core_->mutex);
        core_->events.push_back(event);
    }
    // The event is already stored and the mutex released, so an override can find it through
    // Events().
    OnEventSent(event);
}

void AttributionStandIn::LogAdRevenue(const std::string& network, int mediationNetwork, const std::string& currency,
                                      double revenue, const StringMap& extra) {
    using detail::Text;
    // The fixed values come first and the extras follow: network "net", mediation 2, "USD",
    // revenue 0.5 and extra k=v are recorded as {"net", "2", "USD", "0.5", "k=v"}.
    core_->calls.Record("LogAdRevenue", MapArgs({network, Text(mediationNetwork), currency, Text(revenue)}, extra));
    AdRevenueReport report{network, mediationNetwork, currency, revenue, extra};
    {
        std::lock_guard lock(core_->mutex);
        core_->revenues.push_back(report);
    }
    OnAdRevenue(report);
}

void AttributionStandIn::SetCustomerUserId(const std::string& userId) {
    core_->calls.Record("SetCustomerUserId", {userId});
    std::lock_guard lock(core_->mutex);
    core_->customerUserId = userId;
}

// Part of the simulated service, so it is recorded in the call log, unlike the inspection
// accessors below. The result is empty until the first accepted Start has stored an id.
std::string AttributionStandIn::GetInstallId() {
    core_->calls.Record("GetInstallId");
    std::lock_guard lock(core_->mutex);
    return core_->installId;
}

const CallLog& AttributionStandIn::Calls() const { return core_->calls; }

std::string AttributionStandIn::DevKey() const {
    std::lock_guard lock(core_->mutex);
    return core_->devKey;
}

std::string AttributionStandIn::AppId() const {
    std::lock_guard lock(core_->mutex);
    return core_->appId;
}

bool AttributionStandIn::HasListener() const {
    std::lock_guard lock(core_->mutex);
    return core_->listener.has_value();
}

bool AttributionStandIn::IsDebug() const {
    std::lock_guard lock(core_->mutex);
    return core_->debug;
}

bool AttributionStandIn::IsStarted() const {
    std::lock_guard lock(core_->mutex);
    return core_->started;
}

std::string AttributionStandIn::CustomerUserId() const {
    std::lock_guard lock(core_->mutex);
    return core_->customerUserId;
}

std::vector<AttributionEvent> AttributionStandIn::Events() const {
    std::lock_guard lock(core_->mutex);
    return core_->events;
}

std::vector<AdRevenueReport> AttributionStandIn::AdRevenues() const {
    std::lock_guard lock(core_->mutex);
    return core_->revenues;
}

bool AttributionStandIn::WaitIdle(std::chrono::milliseconds timeout) { return core_->thread.WaitIdle(timeout); }

// Posts nothing for a None outcome or when no listener is set. The listener is looked up when
// posting, not when the callback runs, so one registered during the delay does not receive this
// outcome.
void AttributionStandIn::DeliverConversion(ConversionOutcome outcome, Ms delay) {
    if (outcome.kind == ConversionOutcome::Kind::None) return;
    auto listener = core_->Listener();
    if (!listener) return;
    core_->thread.Post(
        [listener = std::move(*listener), outcome = std::move(outcome)] {
            if (outcome.kind == ConversionOutcome::Kind::Failure) {
                // Each listener function is optional, so it is tested before the call; an empty
                // std::function would throw.
                if (listener.onConversionDataFail) listener.onConversionDataFail(outcome.text);
            } else if (listener.onConversionDataSuccess) {
                // Text that is not a JSON object still counts as a success: the listener gets the
                // raw text with an empty map.
                listener.onConversionDataSuccess({outcome.text, ConversionJsonToMap(outcome.text).value_or(StringMap{})});
            }
        },
        delay);
}

// The presence of error picks the callback: with an error the data is ignored, without one the
// data is delivered. No delay argument is passed to Post.
void AttributionStandIn::DeliverAppOpenAttribution(StringMap data, std::optional<std::string> error) {
    auto listener = core_->Listener();
    if (!listener) return;
    core_->thread.Post([listener = std::move(*listener), data = std::move(data), error = std::move(error)] {
        if (error) {
            if (listener.onAppOpenAttributionFailure) listener.onAppOpenAttributionFailure(*error);
        } else if (listener.onAppOpenAttribution) {
            listener.onAppOpenAttribution(data);
        }
    });
}

}  // namespace eng::sdk
