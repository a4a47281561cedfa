/*
 * Checks what the engine reports about its surroundings: language and culture, data folder, device
 * id, opened links, quit state, device facts and screen. Each fixture test runs in its own service
 * world with a temporary folder and environment changes that are undone at the end. Replacing the
 * world stands for a restart, while the folder and the environment carry over. That separates
 * facts held in memory, which must return to their defaults, from the device id, which must be
 * found again on disk.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/service_world.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/screen.hpp"

namespace {

namespace fs = std::filesystem;
using eng::Application;
using eng::Device;
using eng::Screen;

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    // A null value removes the variable. Only the first call for a name saves the old value, so
    // setting LC_ALL twice in one test still restores what was there before the test.
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied because a later setenv may invalidate the pointer from getenv. A
            // variable that was unset is kept as nullopt, distinct from one set to an empty
            // string.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // Variables that did not exist before the test are removed again rather than left empty.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Members are destroyed in reverse order, so the world ends before the environment is restored.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array;
        // afterwards it holds the name of the folder made.
        char tmpl[] = "/tmp/platform_test_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // With an error code, a failed clean-up does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    /// A restart: every platform fact back at its default, as a new process finds them.
    void Restart() {
        // The old scope ends before the new one begins, so the two never overlap. Paths and
        // overrides set by a test are gone afterwards and must be set again.
        world_.reset();
        world_.emplace();
    }
    fs::path dir_;
    ScopedEnv env_;
    // Built in place so that a world already exists when SetUp and the test body run.
    std::optional<eng::ServiceWorld::Scope> world_{std::in_place};
};

// Both functions take the locale as an argument, so this test needs neither the fixture nor the
// environment.
TEST(Platform_Locale, LanguageAndCultureTable) {
    struct Case {
        const char* locale;
        const char* language;
        const char* culture;
    };
    // The encoding after a dot and the modifier after an at sign are dropped and the underscore
    // becomes a hyphen: "de_DE@euro" gives "de-DE". A region may be numeric, as in "es_419", and
    // for Chinese it picks the language name. Malformed names fall back to English and "en-US",
    // whereas "xx_YY" loses only its language and keeps its culture.
    const std::vector<Case> cases = {
        {"fr_FR.UTF-8", "French", "fr-FR"},
        {"de_DE@euro", "German", "de-DE"},
        {"es_MX.UTF-8", "Spanish", "es-MX"},
        {"es_419", "Spanish", "es-419"},
        {"pt_BR.UTF-8", "Portuguese", "pt-BR"},
        {"ru_RU.KOI8-R", "Russian", "ru-RU"},
        {"vi_VN", "Vietnamese", "vi-VN"},
        {"tr_TR.UTF-8", "Turkish", "tr-TR"},
        {"zh_CN.UTF-8", "ChineseSimplified", "zh-CN"},
        {"zh_TW.UTF-8", "ChineseTraditional", "zh-TW"},
        {"ja_JP.eucJP", "Japanese", "ja-JP"},
        {"nb_NO.UTF-8", "Norwegian", "nb-NO"},
        {"en_GB.UTF-8", "English", "en-GB"},
        {"it", "Italian", "it"},
        {"C", "English", "en-US"},
        {"C.UTF-8", "English", "en-US"},
        {"POSIX", "English", "en-US"},
        {"", "English", "en-US"},
        {"xx_YY", "English", "xx-YY"},  // well-formed but unknown language
        {"fr_FRANCE", "English", "en-US"},
        {"1234", "English", "en-US"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.language) << c.locale;
        EXPECT_EQ(Application::CultureFromLocale(c.locale), c.culture) << c.locale;
    }
}

TEST_F(PlatformTest, LanguageVariablesAreReadInOrder) {
    // LANGUAGE may hold a list separated by colons; its first entry, "vi", decides. Each step
    // below takes away the variable that won, to show the next in line.
    env_.Set("LANGUAGE", "vi:en");
    env_.Set("LC_ALL", "de_DE.UTF-8");
    env_.Set("LC_MESSAGES", "fr_FR.UTF-8");
    env_.Set("LANG", "es_ES.UTF-8");
    EXPECT_EQ(Application::SystemLanguage(), "Vietnamese");
    env_.Set("LANGUAGE", nullptr);
    EXPECT_EQ(Application::SystemLanguage(), "German");
    EXPECT_EQ(Application::CultureName(), "de-DE");
    // An empty variable counts as unset, so the search moves on to LC_MESSAGES.
    env_.Set("LC_ALL", "");
    EXPECT_EQ(Application::SystemLanguage(), "French");
    env_.Set("LC_MESSAGES", nullptr);
    EXPECT_EQ(Application::SystemLanguage(), "Spanish");
    env_.Set("LANG", nullptr);
    EXPECT_EQ(Application::SystemLanguage(), "English");
    EXPECT_EQ(Application::CultureName(), "en-US");
    // A language set by the program is used ahead of the environment.
    Application::SetSystemLanguage("Turkish");
    EXPECT_EQ(Application::SystemLanguage(), "Turkish");
}

TEST_F(PlatformTest, DataPathDefaultsAndOverride) {
    env_.Set("XDG_DATA_HOME", (dir_ / "xdg").c_str());
    EXPECT_EQ(Application::DataPath(), (dir_ / "xdg" / "seating-puzzle").string());
    // Asking for the path also makes the folder.
    EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "seating-puzzle"));

    Restart();
    // A relative XDG_DATA_HOME is ignored, and the path falls back to .local/share under HOME.
    env_.Set("XDG_DATA_HOME", "relative/ignored");
    env_.Set("HOME", (dir_ / "home").c_str());
    EXPECT_EQ(Application::DataPath(), (dir_ / "home" / ".local" / "share" / "seating-puzzle").string());

    const fs::path custom = dir_ / "custom" / "nested";
    Application::SetDataPath(custom.string());
    EXPECT_FALSE(fs::exists(custom));  // made on first use, not before
    EXPECT_EQ(Application::DataPath(), custom.string());
    EXPECT_TRUE(fs::is_directory(custom));
    // A folder the game makes is its user's only; one that existed keeps its permissions.
    EXPECT_EQ(fs::status(custom).permissions() & fs::perms::all, fs::perms::owner_all);
    const fs::path existing = dir_ / "existing";
    fs::create_directories(existing);
    // Replaces the permissions with 0750, which differs from the 0700 given to a new folder, so a
    // change would show.
    fs::permissions(existing, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    Application::SetDataPath(existing.string());
    // Called only for its side effect: first use is when a missing folder would be made and its
    // permissions set.
    Application::DataPath();
    EXPECT_EQ(fs::status(existing).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// The id belongs to the data folder: the same folder gives the same id after a restart, and a
// different folder gives a new one.
TEST_F(PlatformTest, DeviceIdIsMadeOnceAndKeptAcrossRestarts) {
    Application::SetDataPath(dir_.string());
    const std::string id = Device::UniqueIdentifier();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Device::UniqueIdentifier(), id);

    // A restart with the same data folder.
    Restart();
    // The restart dropped the path override; without this line the id would be looked for in the
    // default folder.
    Application::SetDataPath(dir_.string());
    EXPECT_EQ(Device::UniqueIdentifier(), id);

    // Another installation gets another id.
    Restart();
    Application::SetDataPath((dir_ / "other").string());
    EXPECT_NE(Device::UniqueIdentifier(), id);

    Device::SetUniqueIdentifier("fixed-for-test");
    EXPECT_EQ(Device::UniqueIdentifier(), "fixed-for-test");
}

TEST_F(PlatformTest, DamagedDeviceIdFileIsKeptAsideAndReplaced) {
    Application::SetDataPath(dir_.string());
    { std::ofstream(dir_ / "device_id") << "not-an-id\n"; }
    // Has to be in place before the first request for the id, since that is when the bad file is
    // read and the warning logged.
    eng::LogCapture cap;
    const std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(cap.Contains("not valid", eng::LogLevel::Warning));
    // Exactly one renamed copy must remain. Here rfind with position 0 tests whether the file name
    // starts with the prefix.
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("device_id.invalid-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 1);
    // Getting the same id in a new world shows that the replacement was saved to disk and not just
    // held in memory.
    Restart();
    Application::SetDataPath(dir_.string());
    EXPECT_EQ(Device::UniqueIdentifier(), id);
}

// Links are kept in the order they were opened, whatever their scheme.
TEST_F(PlatformTest, OpenUrlIsRecordedAndQuitIsAFlag) {
    eng::LogCapture cap;
    Application::OpenURL("https://example.test/page?a=1");
    Application::OpenURL("market://details?id=x");
    EXPECT_EQ(Application::OpenedUrls(),
              (std::vector<std::string>{"https://example.test/page?a=1", "market://details?id=x"}));
    EXPECT_TRUE(cap.Contains("Open URL: https://example.test/page?a=1", eng::LogLevel::Info));

    EXPECT_FALSE(Application::QuitRequested());
    // Quit returns to its caller and only records the request and its code, which is why the test
    // can carry on.
    Application::Quit(3);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::QuitCode(), 3);
    Restart();
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

// Fixed defaults are compared exactly. The model, system name and memory depend on the machine, so
// they are checked only for a plausible shape.
TEST_F(PlatformTest, DesktopDefaultsAndOverrides) {
    EXPECT_EQ(Application::Platform(), eng::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Application::PlatformName(), "Linux");
    EXPECT_FALSE(Application::IsMobilePlatform());
    EXPECT_EQ(Application::InternetReachability(), eng::NetworkReachability::ViaLocalArea);
    EXPECT_EQ(Application::Version(), "1.0.4");
    EXPECT_EQ(Application::VersionCode(), 104);
    EXPECT_EQ(Application::Identifier(), "com.studio.seatingpuzzle");
    Application::SetInternetReachability(eng::NetworkReachability::NotReachable);
    EXPECT_EQ(Application::InternetReachability(), eng::NetworkReachability::NotReachable);

    EXPECT_EQ(Device::Type(), "Desktop");
    EXPECT_EQ(Device::GraphicsDeviceName(), "Headless");
    EXPECT_FALSE(Device::IsTablet());
    EXPECT_FALSE(Device::SupportsVibration());
    EXPECT_FALSE(Device::Model().empty());
    EXPECT_EQ(Device::OperatingSystem().rfind("Linux ", 0), 0u);
    EXPECT_GT(Device::SystemMemoryMb(), 0);
    Device::SetModel("Pixel Test");
    EXPECT_EQ(Device::Model(), "Pixel Test");
    Device::Vibrate(15);
    Device::Vibrate(50);
    // Each requested length is recorded in order, even though the device reports no vibration
    // support.
    EXPECT_EQ(Device::Vibrations(), (std::vector<int>{15, 50}));
    Restart();
    EXPECT_TRUE(Device::Vibrations().empty());
    // The override ended with its world, so the model is the machine's own again.
    EXPECT_NE(Device::Model(), "Pixel Test");
}

// Until one is set, the safe area is worked out from the current size and starts at the origin.
TEST_F(PlatformTest, SafeAreaFollowsTheScreenUntilSet) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::Dpi(), 0.0f);
    EXPECT_EQ(Screen::SafeArea(), eng::Rect(0, 0, 1080, 1920));
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::SafeArea(), eng::Rect(0, 0, 720, 1280));
    Screen::SetSafeArea({0, 48, 720, 1180});
    // A safe area that was set does not follow the screen: it stays 720 by 1180 although the size
    // is now 1080 by 2400.
    Screen::SetSize(1080, 2400);
    EXPECT_EQ(Screen::SafeArea(), eng::Rect(0, 48, 720, 1180));
    // Clearing returns to the size at this moment, 1080 by 2400, not to the 720 by 1280 in force
    // when the area was set.
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::SafeArea(), eng::Rect(0, 0, 1080, 2400));
    Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::Orientation(), eng::ScreenOrientation::LandscapeLeft);
}

}  // namespace
