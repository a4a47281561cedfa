// Application facts with desktop defaults, guarded for reads from any thread.

#include "engine/platform/application.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/log.hpp"
#include "locale_names.hpp"
#include "locked_state.hpp"

namespace eng {

namespace {

// Keeps the application's facts in one AppState record per service world and hands out copies of
// them. Getters and setters of stored values go through Locked, which pins the current world and
// holds its mutex for one short call, so no caller keeps a reference into shared state. Language
// and culture are not cached: they are worked out on each call from an override or the
// environment's locale, with the parsing done by the locale_names functions. The data folder is
// created on demand and remembered until SetDataPath clears it.
constexpr const char* kAppFolder = "seating-puzzle";

struct AppState {
    // Empty means that no override is set; languageOverride and cultureOverride below follow the
    // same rule.
    std::string dataPathOverride;
    std::string resolvedDataPath;  // cache of the created folder
    std::string version = "1.0.4";
    int versionCode = 104;
    std::string identifier = "com.studio.seatingpuzzle";
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool mobile = false;
    NetworkReachability reachability = NetworkReachability::ViaLocalArea;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    int quitCode = 0;
    std::string languageOverride;
    std::string cultureOverride;
    int targetFrameRate = 60;
    int vSyncCount = 0;
};

// The handle holds no data. The world is looked up inside With, so each call reaches the state of
// the world that is current at that moment.
detail::WorldLocked<AppState> State() { return {}; }

// Runs `f` on the state under the lock and returns its result.
template <typename F>
auto Locked(F f) {
    // `f` must not call Locked or a getter built on it: the mutex is not recursive, so the thread
    // would block on itself. The `auto` return type drops references, so a returned field is
    // copied while the lock is held.
    return State().With(f);
}

// The override in `field` when set, else the value derived from the environment's locale.
std::string OverrideOrLocale(std::string AppState::*field, std::string (*fromLocale)(const std::string&));

// Turns an unset variable into an empty string, so callers treat unset and empty alike.
std::string EnvOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// HOME wins over the password database, which is asked only when HOME is unset or empty. An empty
// result means that neither source gave a folder.
std::string HomeFolder() {
    std::string home = EnvOr("HOME");
    if (!home.empty()) return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    // A return of 0 with a null `found` means the user has no entry, so both are checked. The text
    // lives in `buf`, and converting it to std::string copies it before the buffer goes away.
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
    return {};
}

std::string DefaultDataPath() {
    const std::string xdg = EnvOr("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, since it would make the folder depend on the working
    // directory: "/srv/data" gives "/srv/data/seating-puzzle", while "data" falls through to the
    // home folder.
    if (!xdg.empty() && xdg.front() == '/') return (std::filesystem::path(xdg) / kAppFolder).string();
    const std::string home = HomeFolder();
    if (!home.empty()) return (std::filesystem::path(home) / ".local" / "share" / kAppFolder).string();
    return (std::filesystem::current_path() / kAppFolder).string();
}

// The locale value that decides the language: first of LANGUAGE (its first entry), LC_ALL,
// LC_MESSAGES and LANG that is set.
std::string LocaleFromEnvironment() {
    std::string language = EnvOr("LANGUAGE");
    // LANGUAGE may hold a priority list: "fr:de" becomes "fr". A value such as ":de" becomes empty
    // and falls through to the variables below.
    if (const size_t colon = language.find(':'); colon != std::string::npos) language.resize(colon);
    if (!language.empty()) return language;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = EnvOr(name);
        if (!v.empty()) return v;
    }
    // ParseLocale gives empty parts for "C", which lead to "English" and "en-US".
    return "C";
}

std::string OverrideOrLocale(std::string AppState::*field, std::string (*fromLocale)(const std::string&)) {
    // Only the override is read under the lock; the environment is read and parsed after the lock
    // is released.
    std::string value = Locked([&](AppState& s) { return s.*field; });
    return value.empty() ? fromLocale(LocaleFromEnvironment()) : value;
}

}  // namespace

std::string Application::DataPath() {
    std::string error;
    // Checking the cache, creating the folder and filling the cache happen under one lock, so two
    // threads in the same world cannot both do the first-use work.
    std::string path = Locked([&](AppState& s) {
        if (!s.resolvedDataPath.empty()) return s.resolvedDataPath;
        const std::string wanted = s.dataPathOverride.empty() ? DefaultDataPath() : s.dataPathOverride;
        std::error_code ec;
        // Looked up before create_directories, because afterwards the folder exists either way. A
        // folder that was already there keeps its permissions.
        const bool existed = std::filesystem::exists(wanted, ec);
        std::filesystem::create_directories(wanted, ec);
        if (!ec && !existed) {
            // The player's record lives here: a folder the game makes is for its user only.
            std::filesystem::permissions(wanted, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ec);
        }
        if (ec) error = ec.message();  // not cached: a later call tries again
        else s.resolvedDataPath = wanted;
        // The wanted path is returned even when creation failed, so callers must still handle file
        // errors inside it.
        return wanted;
    });
    // Logged after the lock is released, so the logger never runs while this mutex is held.
    if (!error.empty()) Log::Error("Application: cannot create the data folder " + path + ": " + error);
    return path;
}

// Creates nothing by itself; clearing the cache makes the next DataPath call resolve and create
// the new folder. Call it before the first Device::UniqueIdentifier, because an id already cached
// there does not follow a later change of folder.
void Application::SetDataPath(const std::string& path) {
    Locked([&](AppState& s) {
        s.dataPathOverride = path;
        s.resolvedDataPath.clear();
    });
}

std::string Application::Version() { return Locked([](AppState& s) { return s.version; }); }
void Application::SetVersion(const std::string& version) {
    Locked([&](AppState& s) { s.version = version; });
}
int Application::VersionCode() { return Locked([](AppState& s) { return s.versionCode; }); }
void Application::SetVersionCode(int code) {
    Locked([&](AppState& s) { s.versionCode = code; });
}
std::string Application::Identifier() { return Locked([](AppState& s) { return s.identifier; }); }
void Application::SetIdentifier(const std::string& identifier) {
    Locked([&](AppState& s) { s.identifier = identifier; });
}

RuntimePlatform Application::Platform() { return Locked([](AppState& s) { return s.platform; }); }
void Application::SetPlatform(RuntimePlatform platform) {
    Locked([&](AppState& s) { s.platform = platform; });
}
std::string Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer: return "Linux";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "iOS";
        case RuntimePlatform::WindowsPlayer: return "Windows";
        case RuntimePlatform::OSXPlayer: return "macOS";
    }
    // Reached only by a value outside the enumerators. With no default label above, compilers can
    // warn when a new platform is left out of the switch.
    return "Linux";
}
bool Application::IsMobilePlatform() { return Locked([](AppState& s) { return s.mobile; }); }
void Application::SetIsMobilePlatform(bool mobile) {
    Locked([&](AppState& s) { s.mobile = mobile; });
}

NetworkReachability Application::InternetReachability() { return Locked([](AppState& s) { return s.reachability; }); }
void Application::SetInternetReachability(NetworkReachability reachability) {
    Locked([&](AppState& s) { s.reachability = reachability; });
}

void Application::OpenURL(const std::string& url) {
    // The list grows with each call, repeats included, and keeps call order.
    Locked([&](AppState& s) { s.openedUrls.push_back(url); });
    Log::Info("Open URL: " + url);
}
std::vector<std::string> Application::OpenedUrls() { return Locked([](AppState& s) { return s.openedUrls; }); }

// Only sets state and returns, so the caller goes on running. Flag and code change under one lock,
// so a reader that sees the flag finds a code already stored. A second call replaces the code.
void Application::Quit(int code) {
    Locked([&](AppState& s) {
        s.quitRequested = true;
        s.quitCode = code;
    });
}
bool Application::QuitRequested() { return Locked([](AppState& s) { return s.quitRequested; }); }
int Application::QuitCode() { return Locked([](AppState& s) { return s.quitCode; }); }

std::string Application::SystemLanguage() {
    return OverrideOrLocale(&AppState::languageOverride, &Application::LanguageFromLocale);
}
void Application::SetSystemLanguage(const std::string& language) {
    Locked([&](AppState& s) { s.languageOverride = language; });
}
std::string Application::CultureName() {
    return OverrideOrLocale(&AppState::cultureOverride, &Application::CultureFromLocale);
}
void Application::SetCultureName(const std::string& culture) {
    Locked([&](AppState& s) { s.cultureOverride = culture; });
}
// "pt_BR.UTF-8" parses to "pt" and "BR" and gives "Portuguese". A well-formed but unlisted code
// such as "xx_YY" gives "English" here, while CultureFromLocale still gives "xx-YY".
std::string Application::LanguageFromLocale(const std::string& locale) {
    return detail::LanguageName(detail::ParseLocale(locale));
}
std::string Application::CultureFromLocale(const std::string& locale) {
    return detail::CultureName(detail::ParseLocale(locale));
}

int Application::TargetFrameRate() { return Locked([](AppState& s) { return s.targetFrameRate; }); }
// Stored as given, with no range check, so readers must handle -1 and other unusual values.
void Application::SetTargetFrameRate(int fps) {
    Locked([&](AppState& s) { s.targetFrameRate = fps; });
}

int Application::VSyncCount() { return Locked([](AppState& s) { return s.vSyncCount; }); }
void Application::SetVSyncCount(int count) {
    Locked([&](AppState& s) { s.vSyncCount = count; });
}


}  // namespace eng
