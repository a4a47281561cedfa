#pragma once
// Facts about the device that every analytics record and configuration request carries, read
// once (Init: start-up hook before the splash screen, also run by the first read) and then kept
// for the process. Texts are lower-cased, except Language.
//
// The device id is fixed on the first run: the data pool's ComputeIfAbsent on
// "VDeviceInfoRepo_Device_Id" with GetDeviceId, so later runs reuse it whatever the sources say
// then, for as long as the data file lives. GetDeviceId takes the first valid id (not empty, not
// "unknown" in any case, longer than 3 characters) of: the secure setting "android_id", the
// advertising id, CreateUniqueString, the platform's unique device id. Note for the product
// owner: the advertising id, which the user may reset, can become this permanent id (second
// source), and that happens before any consent step. Safe from any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace Vesmar::VesmarCore {

class VDeviceInfoRepo {
public:
    /// Fills every fact and fixes the device id; later calls do nothing.
    static void Init();

    /// The app's package identifier.
    static std::string PackageName();
    /// "android".
    static std::string Platform();
    /// The app's version text.
    static std::string AppVersion();
    /// The user-visible device name.
    static std::string DeviceName();
    /// The persistent device id.
    static std::string DeviceId();
    /// The operating-system description.
    static std::string DeviceOs();
    /// The device model.
    static std::string DeviceModel();
    /// Screen width in pixels.
    static int32_t ScreenWidth();
    /// Screen height in pixels.
    static int32_t ScreenHeight();
    /// Screen density in dots per inch.
    static float ScreenDpi();
    /// The graphics device name.
    static std::string DeviceGpu();
    /// The processor type.
    static std::string DeviceCpu();
    /// The system language's name ("English", "Vietnamese", ...), as the platform gives it.
    static std::string Language();

    /// Replaces the package identifier (nothing but Init sets it in the game).
    static void SetPackageName(std::string value);
    /// Replaces the platform name (nothing but Init sets it in the game).
    static void SetPlatform(std::string value);
    /// Replaces the version text (nothing but Init sets it in the game).
    static void SetAppVersion(std::string value);
    /// Replaces the device name (nothing but Init sets it in the game).
    static void SetDeviceName(std::string value);
    /// Replaces the device id (in memory only) (nothing but Init sets it in the game).
    static void SetDeviceId(std::string value);
    /// Replaces the operating-system description (nothing but Init sets it in the game).
    static void SetDeviceOs(std::string value);
    /// Replaces the model (nothing but Init sets it in the game).
    static void SetDeviceModel(std::string value);
    /// Replaces the screen width (nothing but Init sets it in the game).
    static void SetScreenWidth(int32_t value);
    /// Replaces the screen height (nothing but Init sets it in the game).
    static void SetScreenHeight(int32_t value);
    /// Replaces the screen density (nothing but Init sets it in the game).
    static void SetScreenDpi(float value);
    /// Replaces the graphics device name (nothing but Init sets it in the game).
    static void SetDeviceGpu(std::string value);
    /// Replaces the processor type (nothing but Init sets it in the game).
    static void SetDeviceCpu(std::string value);
    /// Replaces the language name (nothing but Init sets it in the game).
    static void SetLanguage(std::string value);

    /// The first valid id of the fallback chain (see the header); never fails.
    static std::string GetDeviceId();
    /// SHA-1 (40 lower-case hex digits) of model + device type + graphics device + graphics API,
    /// in their original case and without separators.
    static std::string CreateUniqueString();
    /// True for an id that is not empty, not "unknown" (any case) and longer than 3 characters.
    static bool IsValidId(std::string_view id);

    /// Forgets every fact, as a restart would (tests).
    static void ResetForTests();
};

}  // namespace Vesmar::VesmarCore
