#pragma once
/// Stand-in for the Android bridge: the running activity, its package information, the
/// secure setting "android_id" and the advertising-id client.
///
/// The shapes follow the Java calls the game makes through the bridge:
///   Android::CurrentActivity()                         static field "currentActivity"
///   activity.GetPackageName()                          getPackageName()
///   activity.GetPackageManager().GetPackageInfo(n, 0)  getPackageManager().getPackageInfo(n, 0)
///   info.GetField<T>("versionName" | "versionCode")    field read
///   SecureSettings::GetString(activity.GetContentResolver(), "android_id")
///   AdvertisingIdClient::GetAdvertisingIdInfo(activity).GetId()
/// Every answer comes from the installed `AndroidSetup`. The default setup is the desktop one:
/// there is no activity, so `CurrentActivity()` throws `BridgeError` and every lookup that
/// needs the activity fails cleanly. Tests install their own setup; it belongs to the service
/// world (engine/core/service_world.hpp), so a new engine starts with the desktop one again.
///
/// An `Activity` keeps the setup that was installed when it was looked up, so the objects
/// reached through it answer consistently even if a test installs another setup meanwhile.
/// All functions are safe from any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bridges/bridge_answer.hpp"

namespace eng::bridges {

/// Package facts as the package manager reports them.
struct PackageInfo {
    std::string packageName;
    std::string versionName;
    int32_t versionCode = 0;

    /// Reads the field with this Java name ("packageName", "versionName", "versionCode") as T,
    /// which is std::string or int32_t; throws `BridgeError` for a missing field or another type.
    template <class T>
    T GetField(std::string_view name) const;
};

template <>
std::string PackageInfo::GetField<std::string>(std::string_view name) const;
template <>
int32_t PackageInfo::GetField<int32_t>(std::string_view name) const;

/// What the stand-in answers. Default-constructed it is the desktop: no activity.
struct AndroidSetup {
    /// False: the activity lookup throws `BridgeError`.
    bool hasActivity = false;
    /// Answer of getPackageName().
    Answer packageName = Answer::Empty();
    /// Installed packages. A listed package without information reads as null; asking for a
    /// package that is not listed throws, as for a package that is not installed.
    std::map<std::string, std::optional<PackageInfo>, std::less<>> packages;
    /// Answer of the secure setting "android_id".
    Answer androidId = Answer::Empty();
    /// Answer of the advertising-id client; a failure throws from GetAdvertisingIdInfo, as a
    /// missing services library does.
    Answer advertisingId = Answer::Empty();
};

class Activity;

/// Entry point and test control of the stand-in.
class Android {
public:
    /// The running activity; throws `BridgeError` when there is none (the desktop default).
    static Activity CurrentActivity();
    /// Makes every later lookup answer from `setup`.
    static void Install(AndroidSetup setup);
    /// Back to the desktop default (no activity).
    static void Reset();
};

/// The package manager reached through an activity.
class PackageManager {
public:
    /// getPackageInfo(name, flags): none when the information reads as null; throws
    /// `BridgeError` when the package is not installed. `flags` is accepted and ignored.
    std::optional<PackageInfo> GetPackageInfo(std::string_view packageName, int flags) const;

private:
    friend class Activity;
    explicit PackageManager(std::shared_ptr<const AndroidSetup> setup) : setup_(std::move(setup)) {}
    std::shared_ptr<const AndroidSetup> setup_;
};

/// The content resolver reached through an activity; only the secure settings read it.
class ContentResolver {
private:
    friend class Activity;
    friend class SecureSettings;
    explicit ContentResolver(std::shared_ptr<const AndroidSetup> setup) : setup_(std::move(setup)) {}
    std::shared_ptr<const AndroidSetup> setup_;
};

/// A handle to the running activity.
class Activity {
public:
    /// getPackageName(); may throw `BridgeError`.
    std::string GetPackageName() const;
    /// getPackageManager().
    PackageManager GetPackageManager() const;
    /// getContentResolver().
    ContentResolver GetContentResolver() const;

private:
    friend class Android;
    friend class AdvertisingIdClient;
    explicit Activity(std::shared_ptr<const AndroidSetup> setup) : setup_(std::move(setup)) {}
    std::shared_ptr<const AndroidSetup> setup_;
};

/// The secure system settings.
class SecureSettings {
public:
    /// Name of the per-device identifier setting.
    static constexpr std::string_view kAndroidId = "android_id";
    /// Settings.Secure.getString(resolver, name): the scripted answer for "android_id" (may
    /// throw `BridgeError`), the empty text for any other name.
    static std::string GetString(const ContentResolver& resolver, std::string_view name);
};

/// What the advertising-id client returns.
class AdvertisingIdInfo {
public:
    /// getId().
    const std::string& GetId() const { return id_; }

private:
    friend class AdvertisingIdClient;
    explicit AdvertisingIdInfo(std::string id) : id_(std::move(id)) {}
    std::string id_;
};

/// The advertising-id client of the device's services library.
class AdvertisingIdClient {
public:
    /// getAdvertisingIdInfo(activity); throws `BridgeError` when the answer is a failure.
    static AdvertisingIdInfo GetAdvertisingIdInfo(const Activity& activity);
};

}  // namespace eng::bridges
