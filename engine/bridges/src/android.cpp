/*
 * Answers the Android lookups from an immutable setup held in the current service world.
 * CurrentActivity takes the shared pointer under the lock and hands it to the Activity, which
 * passes it on to the package manager and content resolver. Those later reads need no lock, since
 * Install replaces the pointer and never edits a setup in place.
 */
#include "engine/bridges/android.hpp"

#include <mutex>

#include "engine/core/service_world.hpp"

namespace eng::bridges {
namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<const AndroidSetup> setup = std::make_shared<const AndroidSetup>();
};

// Runs `f` on the stand-in's state of the current service world, under its lock.
template <class F>
auto WithState(F f) {
    // Declared before the lock, so the mutex is released before the world can go away.
    const auto world = ServiceWorld::Pin();  // alive until the call ends
    State& s = world->Get<State>();
    std::lock_guard lock(s.mutex);
    return f(s);
}

std::shared_ptr<const AndroidSetup> CurrentSetup() {
    return WithState([](State& s) { return s.setup; });
}

// Being noreturn lets the GetField versions end in this call without a return value.
[[noreturn]] void NoSuchField(std::string_view name, const char* type) {
    throw BridgeError("no field '" + std::string(name) + "' of type " + type + " in PackageInfo");
}

}  // namespace

template <>
std::string PackageInfo::GetField<std::string>(std::string_view name) const {
    if (name == "packageName") return packageName;
    if (name == "versionName") return versionName;
    NoSuchField(name, "String");
}

template <>
int32_t PackageInfo::GetField<int32_t>(std::string_view name) const {
    if (name == "versionCode") return versionCode;
    NoSuchField(name, "int");
}

Activity Android::CurrentActivity() {
    // One snapshot serves both the check and the Activity, so an Install in between cannot split
    // them.
    auto setup = CurrentSetup();
    if (!setup->hasActivity) throw BridgeError("no current activity: not running on Android");
    return Activity(std::move(setup));
}

void Android::Install(AndroidSetup setup) {
    // Built before the lock is taken. Activities already handed out keep the old setup alive.
    auto next = std::make_shared<const AndroidSetup>(std::move(setup));
    WithState([&](State& s) { s.setup = std::move(next); });
}

void Android::Reset() { Install(AndroidSetup{}); }

std::string Activity::GetPackageName() const { return setup_->packageName.Resolve(); }

PackageManager Activity::GetPackageManager() const { return PackageManager(setup_); }

ContentResolver Activity::GetContentResolver() const { return ContentResolver(setup_); }

std::optional<PackageInfo> PackageManager::GetPackageInfo(std::string_view packageName, int /*flags*/) const {
    auto it = setup_->packages.find(packageName);
    if (it == setup_->packages.end()) throw BridgeError("package not found: " + std::string(packageName));
    // May be empty for a listed package without information, which differs from the throw for an
    // unlisted one.
    return it->second;
}

std::string SecureSettings::GetString(const ContentResolver& resolver, std::string_view name) {
    // Checked first, so other names give empty text even when the android_id answer is a failure.
    if (name != kAndroidId) return {};
    return resolver.setup_->androidId.Resolve();
}

AdvertisingIdInfo AdvertisingIdClient::GetAdvertisingIdInfo(const Activity& activity) {
    return AdvertisingIdInfo(activity.setup_->advertisingId.Resolve());
}

}  // namespace eng::bridges
