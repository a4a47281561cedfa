#pragma once
/// The inspectable list of calls that every SDK stand-in keeps.
///
/// Each call into an SDK stand-in (desktop or fake) appends one `SdkCall`: the method name and
/// its arguments as text, in call order. Numbers are written in their shortest round-trip form
/// ("0.5", "320"), booleans as "true"/"false", enums by their names. Secrets such as developer
/// keys are never written here; the call shows "<redacted>" in their place. Safe from any thread.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::sdk {

/// One recorded call.
struct SdkCall {
    std::string name;
    std::vector<std::string> args;

    /// Field-wise equality.
    bool operator==(const SdkCall&) const = default;
};

/// Thread-safe, append-only (until cleared) list of calls.
class CallLog {
public:
    /// Appends one call.
    void Record(std::string name, std::vector<std::string> args = {});
    /// Copy of every call so far, in order.
    std::vector<SdkCall> Calls() const;
    /// The names of every call so far, in order.
    std::vector<std::string> Names() const;
    /// How many calls had this name.
    size_t Count(std::string_view name) const;
    /// The latest call with this name, if any.
    std::optional<SdkCall> Last(std::string_view name) const;
    /// Forgets every call.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<SdkCall> calls_;
};

}  // namespace eng::sdk
