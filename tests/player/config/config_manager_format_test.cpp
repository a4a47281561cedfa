/*
 * Checks the texts a player sees for counts, durations and names, and the rule that accepts or
 * refuses a user name. The fixture loads a one-language table of formats before each test, so an
 * expected text depends both on the branch ConfigManager takes and on the format stored under the
 * key it picks. Each test runs a list of cases through one static method and prints the input or
 * the expected text when a case fails. The table and OtherConfig are static state, which the base
 * fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "config_test_support.hpp"
#include "engine/core/datetime.hpp"
#include "engine/core/timespan.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"
#include "player/model/record_parts.hpp"

namespace {

// Format texts with the placeholder forms the shipped tables use.
constexpr const char* kFormats =
    "KEY,English\n"
    "Infinite,Unlimited\n"
    "NumberSuffixM,{0}M\n"
    "NumberSuffixK,{0}K\n"
    "ResTimeValueHour,{0:0.#}h\n"
    "ResTimeValueMinute,{0:0.#}m\n"
    "ResTimeValueSecond,{0}s\n"
    "DayHourTimeSpan,{0}d {1}h\n"
    "HourMinuteTimeSpan,{0}h {1}m\n"
    "MinuteSecondsTimeSpan,{0}m {1}s\n"
    "MinuteSecondLabel,{0:00}:{1:00}\n"
    "HourMinuteSecondLabel,{0:00}:{1:00}:{2:00}\n"
    "Player,Player\n"
    "UserNameGIDLabel,{0} #{1}\n";

class ConfigFormatTest : public configtest::ConfigTest {
protected:
    // The base reset has to come first: it puts the localisation state back at its defaults, so
    // formats loaded before it would be lost.
    void SetUp() override {
        configtest::ConfigTest::SetUp();
        Localization::LoadCSV(kFormats, false);
    }
};

// "Unlimited" needs canInfinite and a count above 1,000,000,000, and it wins over shortening, as
// 2,000,000,000 with both flags shows. Shortening has strict bounds too: M starts above 10,000,000
// and K above 10,000, so 10,000,000 is still 10000K. The quotient is not rounded: 10,001 / 1000
// gives 10.001K. Negative counts stay as they are.
TEST_F(ConfigFormatTest, ResourceCounts) {
    const struct {
        int64_t count;
        bool canInfinite;
        bool getShorten;
        const char* text;
    } cases[] = {
        {1'000'000'001, true, false, "Unlimited"},
        {1'000'000'000, true, false, "1000000000"},  // the bound itself is a count
        {1'000'000'001, false, false, "1000000001"},
        {2'000'000'000, true, true, "Unlimited"},
        {10'000'000, false, true, "10000K"},
        {10'000'001, false, true, "10.000001M"},
        {10'001, false, true, "10.001K"},
        {10'000, false, true, "10000"},
        {10'000'001, false, false, "10000001"},
        {-20'000, false, true, "-20000"},
        {0, true, true, "0"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ConfigManager::GetResourceCountString(k.count, k.canInfinite, k.getShorten), k.text) << k.count;
}

// The unit is the largest one the time reaches, with inclusive bounds: 3600 is already 1h and 60
// is 1m. 5400 / 3600 = 1.5 keeps its decimal, while the 0.# format drops a zero one, so 7200 reads
// 2h.
TEST_F(ConfigFormatTest, TimesOfResources) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{7200, "2h"}, {5400, "1.5h"}, {3600, "1h"}, {90, "1.5m"}, {60, "1m"}, {59, "59s"}, {0, "0s"}};
    for (const auto& k : cases) EXPECT_EQ(ConfigManager::GetTimeResourceDisplay(k.seconds), k.text) << k.seconds;
}

// Two units are shown and the rest is cut off, so 3d 4h loses its 5 minutes and 6 seconds. Below
// the switch to a larger unit the leading number is the total, not the clock part: 25 hours reads
// 25h 0m and not 1h 0m.
TEST_F(ConfigFormatTest, ShortTimeSpans) {
    const struct {
        eng::TimeSpan span;
        const char* text;
    } cases[] = {
        {eng::TimeSpan(25, 0, 0), "25h 0m"},  // more than 25 hours is strict
        {eng::TimeSpan(25, 0, 1), "1d 1h"},
        {eng::TimeSpan(3, 4, 5, 6), "3d 4h"},
        {eng::TimeSpan(0, 61, 0), "61m 0s"},  // more than 61 minutes is strict
        {eng::TimeSpan(0, 61, 1), "1h 1m"},
        {eng::TimeSpan(0, 0, 30), "0m 30s"},
    };
    for (const auto& k : cases) EXPECT_EQ(ConfigManager::GetDisplayTimeSpanShort(k.span), k.text) << k.text;
}

// The hour field appears from one hour on and holds total hours, so 26 hours reads 26:00:00 with
// no day part. An end time equal to now or already past gives empty text.
TEST_F(ConfigFormatTest, TimeRemaining) {
    const eng::DateTime now(2024, 6, 1, 12, 0, 0);
    const struct {
        eng::TimeSpan left;
        const char* text;
    } cases[] = {
        {eng::TimeSpan(0, 59, 59), "59:59"},
        {eng::TimeSpan(1, 0, 5), "01:00:05"},
        {eng::TimeSpan(26, 0, 0), "26:00:00"},
        {eng::TimeSpan(0, 0, 0), ""},
        {eng::TimeSpan(0, 0, -1), ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ConfigManager::GetTimeRemainStringNoDate(now, now + k.left), k.text) << k.text;
}

// The limit applies to the name without the two dots, so a cut name is limit + 2 characters long:
// the 13 characters of Thirteen_char become 12 plus "..". Counting bytes would cut accented names
// too early and could split a letter.
TEST_F(ConfigFormatTest, ShortenedNamesCountCharacters) {
    const struct {
        const char* name;
        int32_t limit;
        const char* text;
    } cases[] = {
        {"Twelve_chars", 12, "Twelve_chars"},
        {"Thirteen_char", 12, "Thirteen_cha.."},
        {"Nguyễn Văn Anh", 12, "Nguyễn Văn A.."},  // 14 letters, more bytes
        {"Trần Thị Thủy", 13, "Trần Thị Thủy"},
        {"", 12, ""},
    };
    for (const auto& k : cases) EXPECT_EQ(ConfigManager::GetShortenName(k.name, k.limit), k.text) << k.name;
}

// The GID is added when it is asked for or when the name is empty, but only if it is positive, so
// -3 leaves plain "Player". The name is shortened to 12 characters before the GID is added, which
// keeps the number whole.
TEST_F(ConfigFormatTest, NamesOfProfiles) {
    auto display = [](std::string name, int64_t gid) {
        UserDisplay d;
        d.Name = std::move(name);
        d.GID = gid;
        return d;
    };
    const struct {
        UserDisplay display;
        bool showGID;
        const char* text;
    } cases[] = {
        {display("", 0), false, "Player"},
        {display("", 0), true, "Player"},
        {display("", -3), true, "Player"},
        {display("", 42), false, "Player #42"},  // no name: the GID tells players apart
        {display("Anna", 42), false, "Anna"},
        {display("Anna", 42), true, "Anna #42"},
        {display("Alexander the Great", 7), false, "Alexander th.."},
        {display("Alexander the Great", 7), true, "Alexander th.. #7"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ConfigManager::GetUserNameFromDisplay(&k.display, k.showGID), k.text) << k.text;
    // No display at all gives empty text, unlike a display with an empty name, which gives
    // "Player".
    EXPECT_EQ(ConfigManager::GetUserNameFromDisplay(nullptr, true), "");
}

// A name passes when, after trimming, it has 3 to 15 characters, at least one of them a word
// character, and equals no reserved name in any case. The whole name is compared, so "Admins"
// passes although it starts with a reserved one.
TEST_F(ConfigFormatTest, UserNamesAreValidated) {
    // The accented entries matter: folding only ASCII letters would let "ÅDMIN" and "HỒNG NHUNG"
    // through.
    ConfigManager::OtherConfig.ReserveNames = {"Admin", "Ådmin", "Hồng Nhung"};
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"abc", true},
        {"  ab  ", false},           // two letters after trimming
        {"   ", false},              // empty after trimming
        {"ADMIN", false},            // reserved, other case
        {" admin ", false},
        {"ÅDMIN", false},            // reserved, accented, other case
        {"HỒNG NHUNG", false},       // reserved, Vietnamese, other case
        {"Admins", true},
        {"Nguyễn Văn An", true},     // Vietnamese letters are word characters
        {"Trần Thị Thủy A", true},   // 15 characters, more bytes
        {"Nguyễn Thị Ngọc A", false}, // 17 characters
        {"Иван Петров", true},
        {"Ærøskøbing", true},
        {"_._", true},
        {"!!!", false},              // no letter, digit or underscore
        {"a234567890123456", false}, // 16 characters
        {"a23456789012345", true},
    };
    for (const auto& k : cases) EXPECT_EQ(ConfigManager::ValidateUserName(k.name), k.valid) << k.name;
}

}  // namespace
