#pragma once
// AndroidNativeBride: the running activity's package facts, through the engine's Android bridge.
//
// Every lookup crosses the Java boundary and may fail (no activity on the desktop, a package
// that is not installed, a missing field). Failures are caught here, written to the log, and
// give an empty text, so no caller ever sees an error.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/bridges/android.hpp"

class AndroidNativeBride {
public:
    /// The running activity, or none (logged) when there is none.
    static std::optional<eng::bridges::Activity> currentActivity();
    /// The activity's package name, or empty when it cannot be read.
    static std::string GetPackageName();
    /// The field `info` of the installed package `packageName`, read as T (std::string or
    /// int32_t) and turned into text; empty when the package information is missing or any
    /// lookup fails.
    template <class T>
    static std::string GetAppInfo(std::string_view packageName, std::string_view info);
    /// The installed package's "versionCode", or empty.
    static std::string GetPackageVersionCode(std::string_view packageName);

private:
    static void LogFailure(std::string_view what, std::string_view packageName, const std::exception& error);
};

template <class T>
std::string AndroidNativeBride::GetAppInfo(std::string_view packageName, std::string_view info) {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, int32_t>,
                  "package fields are read as text or 32-bit integers");
    try {
        std::optional<eng::bridges::Activity> activity = currentActivity();
        if (!activity) return {};
        std::optional<eng::bridges::PackageInfo> package =
            activity->GetPackageManager().GetPackageInfo(packageName, 0);
        if (!package) return {};
        if constexpr (std::is_same_v<T, std::string>)
            return package->GetField<std::string>(info);
        else
            return std::to_string(package->GetField<int32_t>(info));
    } catch (const std::exception& error) {
        LogFailure(info, packageName, error);
        return {};
    }
}
