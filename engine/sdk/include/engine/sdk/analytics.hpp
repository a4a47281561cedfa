#pragma once
/// The analytics SDK: an asynchronous check that its dependencies are present, events with
/// typed parameters, the user id and user properties.
///
/// The dependency check answers on the SDK's callback thread. Parameter values are text, 64-bit
/// integers or doubles, as the SDK accepts them; callers convert other types first.
/// Implementations record every call in `Calls()` and keep the events as typed values.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/sdk/call_log.hpp"

namespace eng::sdk {

/// Result of the dependency check.
enum class DependencyStatus { Available, Missing, UpdateRequired, Disabled, Other };

/// One parameter value.
using AnalyticsValue = std::variant<std::string, int64_t, double>;

/// One named parameter of an event.
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    /// Field-wise equality (a 5 and a 5.0 differ).
    bool operator==(const AnalyticsParameter&) const = default;
};

/// One logged event.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    /// Field-wise equality.
    bool operator==(const AnalyticsEvent&) const = default;
};

/// Name of a status ("Available", ...).
const char* DependencyStatusName(DependencyStatus status);
/// Text form of a value: the text itself, the decimal integer, or the shortest round-trip double.
std::string AnalyticsValueText(const AnalyticsValue& value);

class Analytics {
public:
    virtual ~Analytics() = default;

    /// Checks the SDK's dependencies; `onDone` receives the status on the callback thread.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    /// Logs one event with its parameters in order.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    /// Sets the id that later events are attributed to.
    virtual void SetUserId(const std::string& userId) = 0;
    /// Sets one user property.
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    /// Every call made so far.
    virtual const CallLog& Calls() const = 0;
};

}  // namespace eng::sdk
