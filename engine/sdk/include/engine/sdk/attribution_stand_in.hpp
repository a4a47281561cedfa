#pragma once
/// What the desktop and the fake attribution SDKs share: the call log, the events and revenue
/// reports as typed values, the init arguments, the install id, and delivery to the listener on
/// the callback thread. A subclass decides the install id and how each start's conversion ends.

#include <chrono>
#include <memory>
#include <vector>

#include "engine/sdk/attribution.hpp"
#include "engine/sdk/callback_thread.hpp"

namespace eng::sdk {

/// One `SendEvent`.
struct AttributionEvent {
    std::string name;
    StringMap values;

    /// Field-wise equality.
    bool operator==(const AttributionEvent&) const = default;
};

/// One `LogAdRevenue`.
struct AdRevenueReport {
    std::string network;
    int mediationNetwork = 0;
    std::string currency;
    double revenue = 0;
    StringMap extra;

    /// Field-wise equality.
    bool operator==(const AdRevenueReport&) const = default;
};

/// How the conversion data of one start ends.
struct ConversionOutcome {
    enum class Kind { None, Success, Failure };
    Kind kind = Kind::None;
    std::string text;  // the JSON text, or the error

    /// Nothing is delivered.
    static ConversionOutcome None() { return {}; }
    /// Conversion data with this JSON object text.
    static ConversionOutcome Success(std::string json) { return {Kind::Success, std::move(json)}; }
    /// Conversion failure with this error.
    static ConversionOutcome Failure(std::string error) { return {Kind::Failure, std::move(error)}; }
};

class AttributionStandIn : public Attribution {
public:
    ~AttributionStandIn() override;

    // Attribution: each call is recorded first.
    void SetIsDebug(bool debug) final;
    void Init(const std::string& devKey, const std::string& appId, std::optional<ConversionListener> listener) final;
    void Start() final;
    void SendEvent(const std::string& name, const StringMap& values) final;
    void LogAdRevenue(const std::string& network, int mediationNetwork, const std::string& currency, double revenue,
                      const StringMap& extra) final;
    void SetCustomerUserId(const std::string& userId) final;
    std::string GetInstallId() final;
    const CallLog& Calls() const final;

    /// The developer key `Init` received (for tests; never logged).
    std::string DevKey() const;
    /// The app id `Init` received.
    std::string AppId() const;
    /// Whether `Init` received a listener.
    bool HasListener() const;
    /// Whether debug output is on.
    bool IsDebug() const;
    /// Whether `Start` ran after `Init`.
    bool IsStarted() const;
    /// The customer user id set last.
    std::string CustomerUserId() const;
    /// Every event sent so far.
    std::vector<AttributionEvent> Events() const;
    /// Every revenue report so far.
    std::vector<AdRevenueReport> AdRevenues() const;
    /// Waits until every callback posted so far has run.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));

protected:
    using Ms = std::chrono::milliseconds;

    /// `callbacks`: the concrete stand-in's own callback thread, declared as its last member so
    /// that delivery stops before anything else of the stand-in is torn down. Only bound here.
    explicit AttributionStandIn(CallbackThread& callbacks);

    /// The install id that `Start` fixes (asked once, at the first start).
    virtual std::string AnswerInstallId() = 0;
    /// How the conversion data of this start ends.
    virtual ConversionOutcome AnswerConversion() = 0;
    /// Time from `Start` to the conversion callback.
    virtual Ms AnswerDelay() { return Ms(0); }
    /// Called after each event was recorded.
    virtual void OnEventSent(const AttributionEvent& /*event*/) {}
    /// Called after each revenue report was recorded.
    virtual void OnAdRevenue(const AdRevenueReport& /*report*/) {}

    /// Delivers `outcome` to the listener (if any) after `delay`.
    void DeliverConversion(ConversionOutcome outcome, Ms delay = Ms(0));
    /// Delivers app-open attribution data, or its failure when `error` is set.
    void DeliverAppOpenAttribution(StringMap data, std::optional<std::string> error);

private:
    struct Core;
    std::unique_ptr<Core> core_;
};

}  // namespace eng::sdk
