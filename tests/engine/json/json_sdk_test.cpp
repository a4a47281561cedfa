// The publisher SDK's dialect: strict reads, names matched ignoring case as a fallback,
// date-times with offsets and type names through a whitelist.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/service_world.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/json/json.hpp"

namespace {

// The numbers matter because an enum is written as its value: ReplayPass appears in the text as
// "status":2.
enum class LevelStatus { Fail = 0, Pass = 1, ReplayPass = 2 };

// The virtual destructor makes the type polymorphic. Without it, typeid and dynamic_cast on a
// LogBase pointer could not tell the runtime types apart.
struct LogBase {
    virtual ~LogBase() = default;
    int64_t clientCreateDate = 0;
    std::string appVersion;
    ZG_JSON_FIELDS(LogBase, clientCreateDate, appVersion)
};

// Base fields come before the type's own in the written text, so clientCreateDate and appVersion
// precede currentLevel.
struct LevelLog : LogBase {
    int32_t currentLevel = 0;
    LevelStatus status = LevelStatus::Fail;
    ZG_JSON_DERIVED_FIELDS(LevelLog, LogBase, currentLevel, status)
};

struct AdLog : LogBase {
    std::optional<double> adRev;
    ZG_JSON_DERIVED_FIELDS(AdLog, LogBase, adRev)
};

// Kept out of the fixture's registry, so it stands for a runtime type the whitelist does not know.
struct Unlisted : LogBase {
    int32_t x = 0;
    ZG_JSON_DERIVED_FIELDS(Unlisted, LogBase, x)
};

// The declared element type is the base, so each element's runtime type may differ from it, which
// is when a type name is needed.
struct Queue {
    std::vector<std::shared_ptr<LogBase>> items;
    ZG_JSON_FIELDS(Queue, items)
};

class Json_Sdk : public ::testing::Test {
protected:
    Json_Sdk() {
        types_.Register<LogBase, LevelLog>("LevelLog");
        types_.Register<LogBase, AdLog>("AdLog");
    }

    eng::ServiceWorld::Scope world_;  // the zone offset set here ends with the test
    // Must stay above sdk_, because members are initialised in declaration order and sdk_ is built
    // from this registry. The constructor body registers its names after that, so the tests rely
    // on the settings seeing later registrations.
    eng::JsonTypeRegistry types_;
    eng::JsonSettings sdk_ = eng::JsonSettings::Sdk(types_);
};

// Covers an element of exactly the declared type, which gets no "$type", two registered derived
// types, which do, and a null pointer, which stays in its place as null.
TEST_F(Json_Sdk, TypeNamesOnlyWhereTheRuntimeTypeDiffers) {
    Queue q;
    q.items.push_back(std::make_shared<LogBase>());
    auto level = std::make_shared<LevelLog>();
    level->clientCreateDate = 1714558830000;
    level->currentLevel = 12;
    level->status = LevelStatus::ReplayPass;
    q.items.push_back(level);
    auto ad = std::make_shared<AdLog>();
    ad->adRev = 0.25;
    q.items.push_back(ad);
    q.items.push_back(nullptr);

    const std::string text = eng::ToJsonText(q, sdk_);
    EXPECT_EQ(text, R"({"items":[{"clientCreateDate":0,"appVersion":""},)"
                    R"({"$type":"LevelLog","clientCreateDate":1714558830000,"appVersion":"","currentLevel":12,"status":2},)"
                    R"({"$type":"AdLog","clientCreateDate":0,"appVersion":"","adRev":0.25},null]})");

    // Reading goes through the same registry, so each "$type" has to bring back the derived object
    // and not just its base part.
    const auto back = eng::FromJsonText<Queue>(text, sdk_);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->items.size(), 4u);
    EXPECT_EQ(typeid(*back->items[0]), typeid(LogBase));
    const auto* readLevel = dynamic_cast<const LevelLog*>(back->items[1].get());
    ASSERT_NE(readLevel, nullptr);
    EXPECT_EQ(readLevel->currentLevel, 12);
    EXPECT_EQ(readLevel->status, LevelStatus::ReplayPass);
    EXPECT_EQ(readLevel->clientCreateDate, 1714558830000);
    ASSERT_NE(dynamic_cast<const AdLog*>(back->items[2].get()), nullptr);
    EXPECT_EQ(back->items[3], nullptr);
    // Writing the result again must give identical text, which catches any field lost on the way
    // in.
    EXPECT_EQ(eng::ToJsonText(*back, sdk_), text);
}

TEST_F(Json_Sdk, WhitelistRefusesAnyOtherTypeName) {
    // In order: a real type that was never registered, a name unknown to the program, a registered
    // name in the wrong case, and a "$type" that is not a string. Case is ignored for member names
    // but not for type names.
    const std::string refused[] = {
        R"({"items":[{"$type":"Unlisted","x":1}]})",
        R"({"items":[{"$type":"System.Diagnostics.Process","FileName":"sh"}]})",
        R"({"items":[{"$type":"levellog","currentLevel":1}]})",
        R"({"items":[{"$type":5}]})",
    };
    for (const auto& text : refused) {
        eng::LogCapture capture;
        EXPECT_FALSE(eng::FromJsonText<Queue>(text, sdk_).has_value()) << text;
        // The message carries the path of the failing element, and one refused element fails the
        // whole read.
        EXPECT_TRUE(capture.Contains("items[0]: type name")) << text;
    }

    // The default dialect honours no type names at all: the declared type is made.
    const auto plain = eng::FromJsonText<Queue>(R"({"items":[{"$type":"LevelLog","appVersion":"1.0.4"}]})");
    ASSERT_TRUE(plain && plain->items.size() == 1);
    EXPECT_EQ(typeid(*plain->items[0]), typeid(LogBase));
    EXPECT_EQ(plain->items[0]->appVersion, "1.0.4");
}

// The element falls back to the fields of LogBase, so x = 9 is missing from the text and no
// "$type" is written.
TEST_F(Json_Sdk, UnregisteredRuntimeTypeWritesItsBaseAndLogsOnce) {
    eng::LogCapture capture;
    Queue q;
    auto odd = std::make_shared<Unlisted>();
    odd->x = 9;
    q.items = {odd, odd};
    EXPECT_EQ(eng::ToJsonText(q, sdk_),
              R"({"items":[{"clientCreateDate":0,"appVersion":""},{"clientCreateDate":0,"appVersion":""}]})");
    // The same type is written twice under one capture, yet only one error is counted.
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
    // AdLog already has a name under LogBase from the fixture, so a second name for it is refused.
    const bool again = types_.Register<LogBase, AdLog>("AdLog2");
    EXPECT_FALSE(again) << "a type is registered once per base";
}

struct RemoteConfig {
    bool vCoreAnalyticShouldNotSendLogToServer = false;
    int32_t interval = 0;
    std::string name;
    ZG_JSON_FIELDS(RemoteConfig, vCoreAnalyticShouldNotSendLogToServer, interval, name)
};

TEST_F(Json_Sdk, StrictReadsAndNamesIgnoringCase) {
    struct Case {
        const char* json;
        bool readable;
        int32_t interval;
    };
    // A numeric string is accepted for an integer, but a fraction, a null or a word is not, and
    // neither is a string for a bool or a number for a string. With both "Interval":2 and
    // "interval":1 present the exact name wins, giving 1. Unknown members are skipped and missing
    // ones keep their default. The interval of an unreadable row is not compared.
    const Case cases[] = {
        {R"({"interval":15})", true, 15},
        {R"({"interval":"15"})", true, 15},
        {R"({"INTERVAL":3})", true, 3},
        {R"({"Interval":2,"interval":1})", true, 1},
        {R"({"interval":15,"unknown":[1]})", true, 15},
        {R"({})", true, 0},
        {R"({"interval":"abc"})", false, 0},
        {R"({"interval":1.5})", false, 0},
        {R"({"interval":null})", false, 0},
        {R"({"name":3})", false, 0},
        {R"({"vCoreAnalyticShouldNotSendLogToServer":"true"})", false, 0},
        {R"([])", false, 0},
    };
    for (const auto& c : cases) {
        // A fresh capture for each row keeps the warning count below to that row alone.
        eng::LogCapture capture;
        const auto read = eng::FromJsonText<RemoteConfig>(c.json, sdk_);
        ASSERT_EQ(read.has_value(), c.readable) << c.json;
        if (read) {
            EXPECT_EQ(read->interval, c.interval) << c.json;
        } else {
            EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 1u) << c.json;
        }
    }
    // A bare value at the root follows the same rules as a member.
    EXPECT_EQ(eng::FromJsonText<int32_t>("5", sdk_), 5);
    EXPECT_EQ(eng::FromJsonText<int32_t>(R"("5")", sdk_), 5);
    eng::LogCapture capture;
    EXPECT_FALSE(eng::FromJsonText<int32_t>(R"("five")", sdk_).has_value());
    EXPECT_FALSE(eng::FromJsonText<int32_t>("null", sdk_).has_value());
    // Two optionals are nested here: the outer one says whether the read succeeded, the inner one
    // whether there was a value.
    const auto nullable = eng::FromJsonText<std::optional<int32_t>>("null", sdk_);
    ASSERT_TRUE(nullable.has_value()) << "null reads as an absent optional";
    EXPECT_FALSE(nullable->has_value());
}

// One double and one float, because the two have different ranges.
struct Revenue {
    double adRev = 0;
    float share = 0;
    ZG_JSON_FIELDS(Revenue, adRev, share)
};

TEST_F(Json_Sdk, ANonFiniteOrOutOfRangeFloatFailsTheStrictReadAndIsNeverWritten) {
    // 1e999 is beyond a double. 1e39 fits a double but exceeds the largest float, about 3.4e38, so
    // the range has to be checked against the field's own type.
    for (const char* json : {R"({"adRev":"nan"})", R"({"adRev":"inf"})", R"({"adRev":"1e999"})",
                             R"({"share":1e39})", R"({"share":"-1e39"})"}) {
        eng::LogCapture capture;
        EXPECT_FALSE(eng::FromJsonText<Revenue>(json, sdk_).has_value()) << json;
        EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 1u) << json;
    }
    eng::LogCapture capture;
    // JSON has no spelling for NaN or infinity, so both are written as 0.0 and the text stays
    // readable under the strict rules.
    const Revenue odd{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    const std::string text = eng::ToJsonText(odd, sdk_);
    EXPECT_EQ(text, R"({"adRev":0.0,"share":0.0})");
    EXPECT_TRUE(eng::FromJsonText<Revenue>(text, sdk_).has_value()) << "the file it wrote reads";
}

TEST_F(Json_Sdk, DateTimesCarryTheirOffset) {
    struct Stamp {
        eng::DateTime at;
        ZG_JSON_FIELDS(Stamp, at)
    };
    Stamp utc;
    // The 999 milliseconds are dropped, since the text stops at whole seconds; the value read back
    // therefore compares equal to 10:20:30 exactly.
    utc.at = eng::DateTime(2024, 5, 1, 10, 20, 30, 999, eng::DateTimeKind::Utc);
    EXPECT_EQ(eng::ToJsonText(utc, sdk_), R"({"at":"2024-05-01 10:20:30+00:00"})");
    const auto utcBack = eng::FromJsonText<Stamp>(R"({"at":"2024-05-01 10:20:30+00:00"})", sdk_);
    ASSERT_TRUE(utcBack.has_value());
    EXPECT_EQ(utcBack->at, eng::DateTime(2024, 5, 1, 10, 20, 30));
    EXPECT_EQ(utcBack->at.Kind(), eng::DateTimeKind::Utc);

    // Has to come before the local time is written, because the text takes its +07:00 from this
    // offset.
    eng::WallClock::SetZoneOffset(eng::TimeSpan(7, 0, 0));
    Stamp local;
    local.at = eng::DateTime(2024, 5, 1, 10, 20, 30, 0, eng::DateTimeKind::Local);
    const std::string text = eng::ToJsonText(local, sdk_);
    EXPECT_EQ(text, R"({"at":"2024-05-01 10:20:30+07:00"})");
    const auto localBack = eng::FromJsonText<Stamp>(text, sdk_);
    ASSERT_TRUE(localBack.has_value());
    EXPECT_EQ(localBack->at, local.at);
    EXPECT_EQ(localBack->at.Kind(), eng::DateTimeKind::Local);

    // Another zone's offset names the same instant.
    const auto other = eng::FromJsonText<Stamp>(R"({"at":"2024-05-01 05:50:30+02:30"})", sdk_);
    ASSERT_TRUE(other.has_value());
    // 05:50:30 less 2:30 is 03:20:30 UTC, just as 10:20:30 less 7:00 is.
    EXPECT_EQ(other->at.ToUniversalTime(), eng::DateTime(2024, 5, 1, 3, 20, 30));

    eng::LogCapture capture;
    // In order: another date layout, a missing offset, month 13, and an offset hour with one
    // digit.
    for (const char* bad : {R"({"at":"05/01/2024 10:20:30"})", R"({"at":"2024-05-01 10:20:30"})",
                            R"({"at":"2024-13-01 10:20:30+00:00"})", R"({"at":"2024-05-01 10:20:30+7:00"})"}) {
        EXPECT_FALSE(eng::FromJsonText<Stamp>(bad, sdk_).has_value()) << bad;
    }
}

}  // namespace
