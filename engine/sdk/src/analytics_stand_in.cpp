/*
 * Keeps an in-memory analytics service: incoming calls go to the call log, and events, the user id
 * and user properties are stored under one mutex for later inspection. A derived class decides the
 * dependency answer and can react to each event through OnEventLogged. The dependency answer is
 * the only result sent through the callback thread, which is borrowed by reference and so must
 * outlive its use here.
 */
#include "engine/sdk/analytics_stand_in.hpp"

#include <mutex>

namespace eng::sdk {

struct AnalyticsStandIn::Core {
    std::mutex mutex;
    std::vector<AnalyticsEvent> events;
    std::string userId;
    std::map<std::string, std::string> userProperties;
    CallLog calls;
    CallbackThread& thread;  // the concrete stand-in's, which stops it before this goes

    explicit Core(CallbackThread& delivery) : thread(delivery) {}
};

AnalyticsStandIn::AnalyticsStandIn(CallbackThread& callbacks) : core_(std::make_unique<Core>(callbacks)) {}
AnalyticsStandIn::~AnalyticsStandIn() = default;

void AnalyticsStandIn::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
    core_->calls.Record("CheckDependencies");
    // The answer is fixed on the caller's thread, even if onDone is empty; only its delivery is
    // delayed.
    DependencyStatus status = AnswerDependencyCheck();
    if (onDone) core_->thread.Post([onDone = std::move(onDone), status] { onDone(status); }, AnswerDelay());
}

void AnalyticsStandIn::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // An event "win" with the integer parameter level 3 is recorded as {"win", "level=3"}.
    std::vector<std::string> args{name};
    for (const auto& p : parameters) args.push_back(p.name + "=" + AnalyticsValueText(p.value));
    core_->calls.Record("LogEvent", std::move(args));
    AnalyticsEvent event{name, parameters};
    {
        std::lock_guard lock(core_->mutex);
        core_->events.push_back(event);
    }
    // Runs after the lock is released, so an override can call Events() without deadlocking on the
    // non-recursive mutex.
    OnEventLogged(event);
}

void AnalyticsStandIn::SetUserId(const std::string& userId) {
    core_->calls.Record("SetUserId", {userId});
    std::lock_guard lock(core_->mutex);
    core_->userId = userId;
}

void AnalyticsStandIn::SetUserProperty(const std::string& name, const std::string& value) {
    core_->calls.Record("SetUserProperty", {name, value});
    std::lock_guard lock(core_->mutex);
    // Setting the same name again replaces the earlier value.
    core_->userProperties[name] = value;
}

const CallLog& AnalyticsStandIn::Calls() const { return core_->calls; }

std::vector<AnalyticsEvent> AnalyticsStandIn::Events() const {
    std::lock_guard lock(core_->mutex);
    return core_->events;
}

std::string AnalyticsStandIn::UserId() const {
    std::lock_guard lock(core_->mutex);
    return core_->userId;
}

std::map<std::string, std::string> AnalyticsStandIn::UserProperties() const {
    std::lock_guard lock(core_->mutex);
    return core_->userProperties;
}

bool AnalyticsStandIn::WaitIdle(std::chrono::milliseconds timeout) { return core_->thread.WaitIdle(timeout); }

}  // namespace eng::sdk
