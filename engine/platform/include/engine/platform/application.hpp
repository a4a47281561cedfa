#pragma once
/// Facts about the running application: data folder, version, platform, network, language,
/// URL opening and the quit request.
///
/// Every value has a desktop default and a setter (the app's flags, tests, and the device
/// stand-ins use them); a fresh service world (each engine opens one) starts from the defaults.
/// Safe to call from any thread.
/// `OpenURL` never starts a program: on a desktop run it only records and logs the URL.

#include <string>
#include <vector>

namespace eng {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

class Application {
public:
    /// Persistent data folder, created on first use: the `SetDataPath` override, else
    /// $XDG_DATA_HOME/seating-puzzle, else ~/.local/share/seating-puzzle.
    static std::string DataPath();
    /// Overrides the data folder (the app's --data flag); empty restores the default.
    static void SetDataPath(const std::string& path);

    /// Version text, e.g. "1.0.4".
    static std::string Version();
    /// Sets the version text.
    static void SetVersion(const std::string& version);
    /// Numeric version, e.g. 104.
    static int VersionCode();
    /// Sets the numeric version.
    static void SetVersionCode(int code);
    /// Application identifier, e.g. "com.studio.seatingpuzzle".
    static std::string Identifier();
    /// Sets the application identifier.
    static void SetIdentifier(const std::string& identifier);

    /// The platform the game runs as (LinuxPlayer by default).
    static RuntimePlatform Platform();
    /// Pretends to run as another platform (tests).
    static void SetPlatform(RuntimePlatform platform);
    /// Name of a platform: "Linux", "Android", "iOS", "Windows", "macOS".
    static std::string PlatformName(RuntimePlatform platform);
    /// Name of the current platform.
    static std::string PlatformName() { return PlatformName(Platform()); }
    /// True when running as a phone or tablet build (false by default).
    static bool IsMobilePlatform();
    /// Sets the mobile flag.
    static void SetIsMobilePlatform(bool mobile);

    /// How the internet can be reached (ViaLocalArea by default).
    static NetworkReachability InternetReachability();
    /// Sets the reachability.
    static void SetInternetReachability(NetworkReachability reachability);

    /// Asks the system to open `url`; recorded in OpenedUrls() and logged as "Open URL: ...".
    static void OpenURL(const std::string& url);
    /// Every URL passed to OpenURL since the last reset.
    static std::vector<std::string> OpenedUrls();

    /// Asks the frame loop to stop and the process to exit with `code`.
    static void Quit(int code = 0);
    /// True once Quit was called.
    static bool QuitRequested();
    /// Exit code given to Quit.
    static int QuitCode();

    /// System language as an English name ("French", "ChineseSimplified", ...), from LANGUAGE,
    /// LC_ALL, LC_MESSAGES or LANG; "English" for C, POSIX, unset or unknown values.
    static std::string SystemLanguage();
    /// Overrides the system language; empty restores the environment's.
    static void SetSystemLanguage(const std::string& language);
    /// UI culture name such as "en-US" or "fr-FR", from the same variables ("en-US" for C/POSIX).
    static std::string CultureName();
    /// Overrides the culture name; empty restores the environment's.
    static void SetCultureName(const std::string& culture);
    /// Language name for a locale value such as "pt_BR.UTF-8" (English when unknown).
    static std::string LanguageFromLocale(const std::string& locale);
    /// Culture name for a locale value such as "pt_BR.UTF-8" ("en-US" when unusable).
    static std::string CultureFromLocale(const std::string& locale);

    /// Frames per second the loop aims for (60 by default; -1 means as fast as possible).
    static int TargetFrameRate();
    /// Sets the target frame rate.
    static void SetTargetFrameRate(int fps);
    /// Frames between buffer swaps requested by the game (0 by default; recorded only, headless).
    static int VSyncCount();
    /// Records the requested swap interval.
    static void SetVSyncCount(int count);
};

}  // namespace eng
