/*
 * Collects the device facts once into a process-wide struct and serves copies of its members under
 * a mutex. Every getter and setter goes through Read or Write, which run Init first and lock
 * afterwards, so no explicit start call is needed before them. Init takes the device id from the
 * data pool and computes one through GetDeviceId only when the pool has none it can read. Setters
 * change the struct alone, so a replaced value never reaches the pool.
 */
#include "publisher_sdk/core/vdevice_info_repo.hpp"

#include <mutex>

#include "engine/bridges/android.hpp"
#include "engine/codec/hash.hpp"
#include "engine/core/log.hpp"
#include "engine/core/utf8.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/screen.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"

namespace Vesmar::VesmarCore {

namespace {

// Installed copies find their stored id under this text; changing it would make their key count as
// absent and have an id computed again.
constexpr const char* kDeviceIdKey = "VDeviceInfoRepo_Device_Id";

struct Facts {
    std::string packageName, platform, appVersion, deviceName, deviceId, deviceOs, deviceModel;
    int32_t screenWidth = 0, screenHeight = 0;
    float screenDpi = 0;
    std::string deviceGpu, deviceCpu, language;
};

std::mutex g_mutex;  // held by Init while it reads the pool; the device-id computation reads nothing of this
bool g_initialised = false;
Facts g_facts;

std::string Lower(const std::string& text) { return eng::ToLowerInvariant(text); }

// Returns the stored id in its original case, or stores a new one. The value reaches the data file
// only when the pool is next saved.
std::string FixDeviceId() {
    auto& pool = VDataPool::Instance();
    try {
        return pool.ComputeIfAbsent<std::string>(kDeviceIdKey, [] { return VDeviceInfoRepo::GetDeviceId(); }).second;
    } catch (const JsonUtilException&) {
        eng::Log::Warning("SDK device id in the data file is unreadable; a new one is stored");
        // GetOrSet treats the unreadable text as absent and overwrites it, where ComputeIfAbsent
        // would throw again on every start.
        return pool.GetOrSet<std::string>(kDeviceIdKey, VDeviceInfoRepo::GetDeviceId());
    }
}

// T follows from the member pointer, so &Facts::screenWidth yields an int32_t. The result is a
// copy, which later writes cannot change.
template <class T>
T Read(T Facts::*member) {
    VDeviceInfoRepo::Init();
    std::lock_guard lock(g_mutex);
    return g_facts.*member;
}

template <class T>
void Write(T Facts::*member, T value) {
    // Filling the facts first keeps a later first read from overwriting the value set here. It
    // must precede the lock, because Init takes the same non-recursive mutex.
    VDeviceInfoRepo::Init();
    std::lock_guard lock(g_mutex);
    g_facts.*member = std::move(value);
}

}  // namespace

void VDeviceInfoRepo::Init() {
    std::lock_guard lock(g_mutex);
    if (g_initialised) return;
    // Filled locally, so an exception on the way leaves the shared facts untouched and the next
    // call starts over.
    Facts facts;
    facts.packageName = Lower(eng::Application::Identifier());
    facts.platform = "android";
    facts.appVersion = Lower(eng::Application::Version());
    facts.deviceName = Lower(eng::Device::Name());
    facts.deviceOs = Lower(eng::Device::OperatingSystem());
    facts.deviceModel = Lower(eng::Device::Model());
    facts.screenWidth = eng::Screen::Width();
    facts.screenHeight = eng::Screen::Height();
    facts.screenDpi = eng::Screen::Dpi();
    facts.deviceGpu = Lower(eng::Device::GraphicsDeviceName());
    facts.deviceCpu = Lower(eng::Device::ProcessorType());
    facts.language = eng::Application::SystemLanguage();
    // Runs with g_mutex held, so nothing reached from here may call a getter, a setter or Init:
    // that would deadlock. Only this copy is lower-cased; a pool entry "AB12" stays as it is while
    // DeviceId returns "ab12".
    facts.deviceId = Lower(FixDeviceId());
    g_facts = std::move(facts);
    g_initialised = true;
}

std::string VDeviceInfoRepo::PackageName() { return Read(&Facts::packageName); }
std::string VDeviceInfoRepo::Platform() { return Read(&Facts::platform); }
std::string VDeviceInfoRepo::AppVersion() { return Read(&Facts::appVersion); }
std::string VDeviceInfoRepo::DeviceName() { return Read(&Facts::deviceName); }
std::string VDeviceInfoRepo::DeviceId() { return Read(&Facts::deviceId); }
std::string VDeviceInfoRepo::DeviceOs() { return Read(&Facts::deviceOs); }
std::string VDeviceInfoRepo::DeviceModel() { return Read(&Facts::deviceModel); }
int32_t VDeviceInfoRepo::ScreenWidth() { return Read(&Facts::screenWidth); }
int32_t VDeviceInfoRepo::ScreenHeight() { return Read(&Facts::screenHeight); }
float VDeviceInfoRepo::ScreenDpi() { return Read(&Facts::screenDpi); }
std::string VDeviceInfoRepo::DeviceGpu() { return Read(&Facts::deviceGpu); }
std::string VDeviceInfoRepo::DeviceCpu() { return Read(&Facts::deviceCpu); }
std::string VDeviceInfoRepo::Language() { return Read(&Facts::language); }

// Setters store the text as given, without the lower-casing Init applies.
void VDeviceInfoRepo::SetPackageName(std::string value) { Write(&Facts::packageName, std::move(value)); }
void VDeviceInfoRepo::SetPlatform(std::string value) { Write(&Facts::platform, std::move(value)); }
void VDeviceInfoRepo::SetAppVersion(std::string value) { Write(&Facts::appVersion, std::move(value)); }
void VDeviceInfoRepo::SetDeviceName(std::string value) { Write(&Facts::deviceName, std::move(value)); }
void VDeviceInfoRepo::SetDeviceId(std::string value) { Write(&Facts::deviceId, std::move(value)); }
void VDeviceInfoRepo::SetDeviceOs(std::string value) { Write(&Facts::deviceOs, std::move(value)); }
void VDeviceInfoRepo::SetDeviceModel(std::string value) { Write(&Facts::deviceModel, std::move(value)); }
void VDeviceInfoRepo::SetScreenWidth(int32_t value) { Write(&Facts::screenWidth, value); }
void VDeviceInfoRepo::SetScreenHeight(int32_t value) { Write(&Facts::screenHeight, value); }
void VDeviceInfoRepo::SetScreenDpi(float value) { Write(&Facts::screenDpi, value); }
void VDeviceInfoRepo::SetDeviceGpu(std::string value) { Write(&Facts::deviceGpu, std::move(value)); }
void VDeviceInfoRepo::SetDeviceCpu(std::string value) { Write(&Facts::deviceCpu, std::move(value)); }
void VDeviceInfoRepo::SetLanguage(std::string value) { Write(&Facts::language, std::move(value)); }

bool VDeviceInfoRepo::IsValidId(std::string_view id) {
    // "abc" is refused and "abcd" accepted; "Unknown" passes the length test and is refused by the
    // comparison.
    return id.size() > 3 && !eng::EqualsIgnoreCaseAscii(id, "unknown");
}

std::string VDeviceInfoRepo::GetDeviceId() {
    std::string id;
    try {
        const auto activity = eng::bridges::Android::CurrentActivity();
        id = eng::bridges::SecureSettings::GetString(activity.GetContentResolver(),
                                                     eng::bridges::SecureSettings::kAndroidId);
        // If this call throws, id still holds the rejected first value, which is why validity is
        // tested again after the catch.
        if (!IsValidId(id)) id = eng::bridges::AdvertisingIdClient::GetAdvertisingIdInfo(activity).GetId();
    } catch (...) {
        // No activity, or a source that threw: go on with what was obtained so far.
    }
    if (!IsValidId(id)) id = CreateUniqueString();
    if (!IsValidId(id)) id = eng::Device::UniqueIdentifier();
    return id;
}

std::string VDeviceInfoRepo::CreateUniqueString() {
    // Asks the platform directly instead of using DeviceModel, which would lock g_mutex again
    // during Init and return lower-cased text, giving a different hash.
    const std::string text = eng::Device::Model() + eng::Device::Type() + eng::Device::GraphicsDeviceName() +
                             eng::Device::GraphicsDeviceType();
    return eng::Sha1Hex(eng::AsBytes(text));
}

// The pool entry stays, so the next Init finds the same device id unless the pool is reset too.
void VDeviceInfoRepo::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_initialised = false;
    g_facts = Facts{};
}

}  // namespace Vesmar::VesmarCore
