/*
 * Reads package facts in steps that each catch std::exception, log it and hand back an empty
 * result: first the activity, then a query on it.
 */
#include "ui_framework/helpers/android_native_bride.hpp"

#include "engine/core/log.hpp"

std::optional<eng::bridges::Activity> AndroidNativeBride::currentActivity() {
    try {
        return eng::bridges::Android::CurrentActivity();
    } catch (const std::exception& error) {
        eng::Log::Error(std::string("Android activity not available: ") + error.what());
        return std::nullopt;
    }
}

std::string AndroidNativeBride::GetPackageName() {
    std::optional<eng::bridges::Activity> activity = currentActivity();
    if (!activity) return {};
    // The activity was found, but the call on it can still throw, so it has a guard of its own.
    try {
        return activity->GetPackageName();
    } catch (const std::exception& error) {
        LogFailure("packageName", "", error);
        return {};
    }
}

std::string AndroidNativeBride::GetPackageVersionCode(std::string_view packageName) {
    return GetAppInfo<int32_t>(packageName, "versionCode");
}

void AndroidNativeBride::LogFailure(std::string_view what, std::string_view packageName,
                                    const std::exception& error) {
    std::string line = "Android package info ";
    line.append(what);
    // GetPackageName passes no name, so its line leaves out the "of" part.
    if (!packageName.empty()) line.append(" of ").append(packageName);
    line.append(" not available: ").append(error.what());
    eng::Log::Error(line);
}
