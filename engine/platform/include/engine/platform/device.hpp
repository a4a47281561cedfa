#pragma once
/// Facts about the device: a stable unique id, model, name, operating system, hardware, and a
/// vibration recorder.
///
/// The unique id is 32 lower-case hex digits made once from the system's secure random source
/// and kept in Application::DataPath()/device_id; later runs read it back. The other facts come
/// from the system (DMI product name, host name, uname and os-release, /proc/cpuinfo) with
/// desktop fallbacks. Every fact can be overridden for tests. Overrides and cached values belong
/// to the service world (see engine/core/service_world.hpp): a fresh engine starts without them,
/// as a restart would. Safe to call from any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Device {
public:
    /// Stable id of this installation (32 lower-case hex digits).
    static std::string UniqueIdentifier();
    /// Overrides the id (tests); empty restores the stored one.
    static void SetUniqueIdentifier(const std::string& id);
    /// Device model: the DMI product name, or "PC".
    static std::string Model();
    /// Overrides the model.
    static void SetModel(const std::string& model);
    /// User-visible device name (the host name).
    static std::string Name();
    /// Overrides the name.
    static void SetName(const std::string& name);
    /// Operating system, e.g. "Linux 6.1 Debian GNU/Linux 12".
    static std::string OperatingSystem();
    /// Overrides the operating system text.
    static void SetOperatingSystem(const std::string& os);
    /// Device type name: "Desktop" (or "Handheld" when overridden).
    static std::string Type();
    /// Overrides the device type name.
    static void SetType(const std::string& type);
    /// Graphics device name ("Headless" without a window).
    static std::string GraphicsDeviceName();
    /// Overrides the graphics device name.
    static void SetGraphicsDeviceName(const std::string& name);
    /// Graphics API name ("Null" without a window).
    static std::string GraphicsDeviceType();
    /// Overrides the graphics API name.
    static void SetGraphicsDeviceType(const std::string& type);
    /// Processor description from /proc/cpuinfo, or the machine name.
    static std::string ProcessorType();
    /// Overrides the processor description.
    static void SetProcessorType(const std::string& cpu);
    /// Physical memory in MiB.
    static int SystemMemoryMb();
    /// Overrides the memory size.
    static void SetSystemMemoryMb(int mb);
    /// True on tablets (false by default).
    static bool IsTablet();
    /// Sets the tablet flag.
    static void SetIsTablet(bool tablet);

    /// True when the device can vibrate (false on desktop).
    static bool SupportsVibration();
    /// Sets the vibration support flag.
    static void SetSupportsVibration(bool supported);
    /// Vibrates for `ms` milliseconds; recorded in Vibrations().
    static void Vibrate(int ms);
    /// Every Vibrate duration since the last reset.
    static std::vector<int> Vibrations();
};

}  // namespace eng
