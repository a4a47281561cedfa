#pragma once
/// What the desktop and the fake analytics SDKs share: the call log, the events as typed values,
/// the user id and properties, and delivery of the dependency check on the callback thread.
/// A subclass decides the check's status and may act on each event.

#include <chrono>
#include <map>
#include <memory>

#include "engine/sdk/analytics.hpp"
#include "engine/sdk/callback_thread.hpp"

namespace eng::sdk {

class AnalyticsStandIn : public Analytics {
public:
    ~AnalyticsStandIn() override;

    // Analytics: each call is recorded first.
    void CheckDependencies(std::function<void(DependencyStatus)> onDone) final;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) final;
    void SetUserId(const std::string& userId) final;
    void SetUserProperty(const std::string& name, const std::string& value) final;
    const CallLog& Calls() const final;

    /// Every event logged so far, in order.
    std::vector<AnalyticsEvent> Events() const;
    /// The last user id set (empty before).
    std::string UserId() const;
    /// The user properties set so far.
    std::map<std::string, std::string> UserProperties() const;
    /// Waits until every callback posted so far has run.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));

protected:
    using Ms = std::chrono::milliseconds;

    /// `callbacks`: the concrete stand-in's own callback thread, declared as its last member so
    /// that delivery stops before anything else of the stand-in is torn down. Only bound here.
    explicit AnalyticsStandIn(CallbackThread& callbacks);

    /// The status the dependency check answers.
    virtual DependencyStatus AnswerDependencyCheck() = 0;
    /// Time from `CheckDependencies` to its answer.
    virtual Ms AnswerDelay() { return Ms(0); }
    /// Called for each event after it was recorded.
    virtual void OnEventLogged(const AnalyticsEvent& /*event*/) {}


private:
    struct Core;
    std::unique_ptr<Core> core_;
};

}  // namespace eng::sdk
