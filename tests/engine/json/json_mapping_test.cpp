/*
 * Checks the mapping between C++ records and JSON text in both directions, together with the
 * ordered map and the lenient value readers it rests on. A record lists its members with
 * ZG_JSON_FIELDS, and other types supply JsonTraits; ToJsonText and FromJsonText use these to
 * write and read. Reading is forgiving inside a record: a member of the wrong kind keeps its
 * default and the refused values share one warning, while malformed text or a wrong kind at the
 * top fails the whole read. LogCapture lets the tests count and search those log lines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "test_records.hpp"
#include "testsupport/raises.hpp"

// A type whose traits hook throws whatever `raise` throws.
struct Grumpy {
    // Shared by both hooks, so a test sets it before the call and clears it afterwards.
    static inline std::function<void()> raise;
};
template <>
struct eng::JsonTraits<Grumpy> {
    static void Write(Json&, const Grumpy&, JsonWriteContext&) { Grumpy::raise(); }
    static bool Read(const Json&, Grumpy&, JsonReadContext&) {
        // The hook reports success if `raise` returns normally, so a failed read has to come from
        // the exception.
        Grumpy::raise();
        return true;
    }
};

namespace {

using namespace json_test;
using eng::Json;

// One field for each number kind whose limits matter here. All defaults are zero, so a refused
// value and a value of 0 look the same in this record.
struct Numbers {
    int64_t ticks = 0;
    uint64_t big = 0;
    int32_t small = 0;
    uint8_t byte = 0;
    double ratio = 0;
    float dpi = 0;
    // The order given here is the order of the members in the written text.
    ZG_JSON_FIELDS(Numbers, ticks, big, small, byte, ratio, dpi)
};

TEST(Json_Mapping, WritesDeclarationOrderBaseFirstAndNullForAbsentParts) {
    Login login;
    login.GID = 7;
    // Set but empty, so it is written as "". configVer is left unset and comes out as null, which
    // keeps the two states apart in the text.
    login.token = "";
    login.ver = 104;
    login.LoginType = 1;
    // An enum is written as its number, here 2.
    login.status = MailStatus::Received;
    login.UInfo = std::make_unique<Record>();
    login.UInfo->GID = 7;
    login.UInfo->Gamer = std::make_shared<GamerData>();
    login.UInfo->Gamer->Name = "dev-1";
    login.UInfo->Gamer->RegisterTime = eng::DateTime(2019, 12, 31, 23, 5, 9);

    EXPECT_EQ(eng::ToJsonText(login),
              R"({"GID":7,"token":"","ver":104,"configVer":null,"LoginType":1,"status":2,"UInfo":{)"
              R"("ALL_PROPS":["gamer","gttg","custom"],"GID":7,"ServerTimeTick":0,"Gamer":{"GID":0,"Token":"",)"
              R"("Name":"dev-1","RegisterTime":"12/31/2019 23:05:09","DisplayName":[],"PurchaseCount":0},)"
              R"("ListGTTGs":null,"CustomData":null,"Rewards":[]}})");
}

TEST(Json_Mapping, RoundTripKeepsEveryPart) {
    Record record;
    record.GID = 42;
    record.ServerTimeTick = 637134336000000000;
    record.Gamer = std::make_shared<GamerData>();
    record.Gamer->DisplayName = {"a", "b"};
    // The earliest date has to survive the trip too; it is written as 01/01/0001 00:00:00, with
    // the year padded to four digits.
    record.Gamer->RegisterTime = eng::DateTime::MinValue();
    record.ListGTTGs = std::make_shared<std::vector<Gttg>>(std::vector<Gttg>{{"TheLuc", 3, 5}, {"Other", 1, 2}});
    record.CustomData = Json::parse(R"({"Counter":{"ShowAdBundle":2},"JoinExtraLife":true})");
    Reward reward;
    reward.amounts["Gold"] = 50;
    reward.amounts["TheLuc"] = 2;
    reward.Name = "chest";
    record.Rewards = {reward};

    const std::string text = eng::ToJsonText(record);
    const auto back = eng::FromJsonText<Record>(text);
    ASSERT_TRUE(back.has_value());
    // Comparing the second text with the first covers all written members at once, without an
    // equality operator on the record types.
    EXPECT_EQ(eng::ToJsonText(*back), text);
    ASSERT_TRUE(back->Gamer && back->ListGTTGs);
    EXPECT_EQ(back->Gamer->DisplayName, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(back->ListGTTGs->at(1).Name, "Other");
    EXPECT_EQ(back->CustomData["Counter"]["ShowAdBundle"], 2);
    EXPECT_EQ(back->Rewards.at(0).Name, "chest");
    EXPECT_NE(text.find(R"("RegisterTime":"01/01/0001 00:00:00")"), std::string::npos);
}

// The values at the ends of the range cannot pass through a double unharmed: INT64_MAX,
// 9223372036854775807, would round up to 9223372036854775808.
TEST(Json_Mapping, SixtyFourBitIntegersAreExact) {
    const int64_t values[] = {637134336000000000, INT64_MAX, INT64_MIN, -1, 0};
    for (const int64_t v : values) {
        Numbers n;
        n.ticks = v;
        const std::string text = eng::ToJsonText(n);
        // The comma behind the number makes the match exact, as a longer number that merely starts
        // with the same digits would not fit.
        EXPECT_NE(text.find("\"ticks\":" + std::to_string(v) + ","), std::string::npos) << text;
        const auto back = eng::FromJsonText<Numbers>(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->ticks, v);
    }
    // This is 2^64 - 1, beyond the signed range, so it has to be read as unsigned from the start.
    const auto big = eng::FromJsonText<Numbers>(R"({"big":18446744073709551615})");
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->big, UINT64_MAX);
}

TEST(Json_Mapping, IntegersStayApartFromFloats) {
    Numbers n;
    n.small = 3;
    n.ratio = 3.0;
    n.dpi = 0.1f;
    // A whole double keeps its ".0", so a reader can still tell it from an integer. The float is
    // written in its own shortest form, 0.1, not with the extra digits it would gain when widened
    // to double.
    EXPECT_EQ(eng::ToJsonText(n), R"({"ticks":0,"big":0,"small":3,"byte":0,"ratio":3.0,"dpi":0.1})");
}

TEST(Json_Mapping, NullIsKeptApartFromMissing) {
    const auto missing = eng::FromJsonText<Header>(R"({"GID":5})");
    ASSERT_TRUE(missing.has_value());
    // A missing member leaves the optional empty, while "" below fills it with an empty text.
    EXPECT_FALSE(missing->configVer.has_value());

    const auto empty = eng::FromJsonText<Header>(R"({"configVer":""})");
    ASSERT_TRUE(empty && empty->configVer);
    EXPECT_EQ(*empty->configVer, "");

    Record record;
    record.Gamer = std::make_shared<GamerData>();
    record.GID = 9;
    // ReadJson fills an existing record, so members the text does not name keep what they held
    // before.
    ASSERT_TRUE(eng::ReadJson(Json::parse(R"({"ServerTimeTick":1})"), record));
    EXPECT_TRUE(record.Gamer) << "a missing member keeps the part";
    ASSERT_TRUE(eng::ReadJson(Json::parse(R"({"Gamer":null,"GID":null})"), record));
    EXPECT_FALSE(record.Gamer) << "null clears a nullable part";
    EXPECT_EQ(record.GID, 9) << "null leaves a plain field alone";
}

TEST(Json_Mapping, UnknownMembersAreSkippedQuietly) {
    eng::LogCapture capture;
    const auto read = eng::FromJsonText<Gttg>(
        R"({"Extra":{"deep":[1,{"x":null}]},"Name":"TheLuc","$type":"Anything","Val":4,"MaxVal":5,"Z":1.5})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Name, "TheLuc");
    EXPECT_EQ(read->Val, 4);
    // Unknown members are expected, for instance from a newer sender, so they must not fill the
    // log even when nested.
    EXPECT_EQ(capture.Lines().size(), 0u);
}

// One text for the member `small` and the value the record should hold after reading it.
struct KindCase {
    const char* json;
    int32_t expectedSmall;  // 0 when the member must keep its default
};

TEST(Json_Mapping, IntegerRuleAndWrongKindsKeepDefaults) {
    // A number counts as an integer if it has no fraction, so 3.0 passes and 3.5 does not. Text
    // must be an integer from end to end, without spaces. 2147483648 is one above the int32
    // maximum and is refused rather than wrapped.
    const KindCase cases[] = {
        {R"({"small":3})", 3},        {R"({"small":3.0})", 3},       {R"({"small":"3"})", 3},
        {R"({"small":"-12"})", -12},  {R"({"small":3.5})", 0},       {R"({"small":"3a"})", 0},
        {R"({"small":" 3"})", 0},     {R"({"small":true})", 0},      {R"({"small":[3]})", 0},
        {R"({"small":{}})", 0},       {R"({"small":1e30})", 0},      {R"({"small":2147483648})", 0},
        {R"({"small":null})", 0},
    };
    for (const auto& c : cases) {
        eng::LogCapture capture;
        const auto read = eng::FromJsonText<Numbers>(c.json);
        ASSERT_TRUE(read.has_value()) << c.json;
        EXPECT_EQ(read->small, c.expectedSmall) << c.json;
    }
    eng::LogCapture capture;
    // Mixes refused and accepted values: 300 is above 255 and "x" is no number, while "12" and
    // "1.5" are read from text. The warning names the first refusal, byte, and the one for ratio
    // adds no second line.
    const auto read = eng::FromJsonText<Numbers>(R"({"byte":300,"ratio":"x","ticks":"12","dpi":"1.5"})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->byte, 0);
    EXPECT_EQ(read->ratio, 0.0);
    EXPECT_EQ(read->ticks, 12);
    EXPECT_FLOAT_EQ(read->dpi, 1.5f);
    ASSERT_EQ(capture.Count(eng::LogLevel::Warning), 1u) << "one warning per read";
    EXPECT_TRUE(capture.Contains("byte: integer out of range"));
}

// The defaults are not zero, so a kept default cannot be confused with a value that was read as 0.
struct Floats {
    double ratio = 0.5;
    float dpi = 2.5f;
    ZG_JSON_FIELDS(Floats, ratio, dpi)
};

TEST(Json_Mapping, FloatFieldsRefuseNonFiniteAndOutOfRangeValuesAndKeepTheirDefaults) {
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Case {
        const char* json;
        double ratio;
        float dpi;
        bool refused;
    };
    // 1e39 fits a double but is above the float maximum of about 3.4e38, so the limit depends on
    // the field and not on the number. Too small is not an error: 1e-320 is still a tiny double,
    // and 1e-50 becomes 0 in a float without a warning.
    const Case cases[] = {
        {R"({"ratio":"inf","dpi":"nan"})", 0.5, 2.5f, true},
        {R"({"ratio":"-inf","dpi":"-nan"})", 0.5, 2.5f, true},
        {R"({"ratio":"infinity","dpi":"INF"})", 0.5, 2.5f, true},
        {R"({"ratio":"NaN"})", 0.5, 2.5f, true},
        {R"({"ratio":"1e400","dpi":"-1e400"})", 0.5, 2.5f, true},
        {R"({"dpi":1e39})", 0.5, 2.5f, true},
        {R"({"dpi":"-3.5e38"})", 0.5, 2.5f, true},
        {R"({"ratio":1.7976931348623157e308,"dpi":3.4028235e38})", 1.7976931348623157e308, kMax, false},
        {R"({"ratio":-1e300,"dpi":-3.4028235e38})", -1e300, -kMax, false},
        {R"({"ratio":"1e-320","dpi":1e-50})", 1e-320, 0.0f, false},
        {R"({"ratio":2,"dpi":"0.25"})", 2.0, 0.25f, false},
    };
    for (const auto& c : cases) {
        eng::LogCapture capture;
        const auto read = eng::FromJsonText<Floats>(c.json);
        ASSERT_TRUE(read.has_value()) << c.json;
        // Compared exactly, as the largest finite values have to come back unchanged.
        EXPECT_EQ(read->ratio, c.ratio) << c.json;
        EXPECT_EQ(read->dpi, c.dpi) << c.json;
        EXPECT_EQ(capture.Count(eng::LogLevel::Warning), c.refused ? 1u : 0u) << c.json;
    }
}

TEST(Json_Mapping, ANonFiniteFloatIsWrittenAsZeroSoThatWhatIsWrittenReadsBack) {
    const double kInf = std::numeric_limits<double>::infinity();
    const double kNan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double ratio;
        float dpi;
        const char* text;
    };
    const Case cases[] = {
        {"infinity", kInf, static_cast<float>(-kInf), R"({"ratio":0.0,"dpi":0.0})"},
        {"NaN", kNan, static_cast<float>(kNan), R"({"ratio":0.0,"dpi":0.0})"},
        {"finite beside", 1.25, static_cast<float>(kNan), R"({"ratio":1.25,"dpi":0.0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture capture;
        const std::string text = eng::ToJsonText(Floats{c.ratio, c.dpi});
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(eng::FromJsonText<Floats>(text).has_value());
        EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 0u) << "what was written reads back";
    }
}

TEST(Json_Mapping, AnythingATraitsHookThrowsIsLoggedAndNeverLeavesTheCall) {
    // Runs through a list of throwing functions, each with the text its log line should contain,
    // so the guard is tried with more than one kind of exception.
    for (const auto& raise : testsupport::kRaises) {
        SCOPED_TRACE(raise.name);
        Grumpy::raise = raise.fn;
        eng::LogCapture capture;
        // Starts as an object so that the null seen afterwards must have been assigned by the
        // call. `ok` starts as true for the same reason.
        Json written = Json::object();
        EXPECT_NO_THROW(written = eng::ToJson(Grumpy{}));
        EXPECT_TRUE(written.is_null());
        Grumpy read;
        bool ok = true;
        EXPECT_NO_THROW(ok = eng::ReadJson(Json(1), read));
        EXPECT_FALSE(ok);
        EXPECT_TRUE(capture.Contains(std::string("JSON: writing value") + raise.logged, eng::LogLevel::Error));
        EXPECT_TRUE(capture.Contains(std::string("JSON: reading value") + raise.logged, eng::LogLevel::Error));
    }
    // `raise` is static and would otherwise carry the last throwing function beyond this test.
    Grumpy::raise = nullptr;
}

TEST(Json_Mapping, WrongKindsDeepInARecordKeepDefaultsAndNameThePath) {
    eng::LogCapture capture;
    Record record;
    record.GID = 3;
    // Holds five values of the wrong kind: the text GID, the 5 in DisplayName, the number Token,
    // the object in place of the list ListGTTGs, and the 3 in Rewards. That is the 5 in the
    // warning, which spells out just the first one.
    const Json in = Json::parse(R"({"GID":"x","Gamer":{"DisplayName":["ok",5,"also"],"Token":7},"ListGTTGs":{},)"
                                R"("Rewards":[{"Gold":1},3]})");
    ASSERT_TRUE(eng::ReadJson(in, record));
    EXPECT_EQ(record.GID, 3);
    // The part is created although one of its members and one list element were refused; a bad
    // value does not discard what surrounds it.
    ASSERT_TRUE(record.Gamer);
    EXPECT_EQ(record.Gamer->DisplayName, (std::vector<std::string>{"ok", "also"})) << "a bad element is left out";
    EXPECT_EQ(record.Gamer->Token, "");
    EXPECT_FALSE(record.ListGTTGs);
    EXPECT_EQ(record.Rewards.size(), 1u);
    EXPECT_TRUE(capture.Contains("reading Record kept the defaults of 5 value(s); first: GID: expected an integer, got text"));
    // At the top there is nothing to fall back on, so the call returns false, whereas wrong kinds
    // further down still count as a successful read.
    EXPECT_FALSE(eng::ReadJson(Json::array(), record)) << "a record needs an object";
    EXPECT_TRUE(capture.Contains("could not read Record: expected an object, got a list"));
}

TEST(Json_Mapping, MalformedTextReturnsNoneWithoutEchoingIt) {
    // Well formed, but nested 1000 deep. It is refused by a depth limit, which keeps hostile or
    // broken input from exhausting the stack; the last line shows that a depth of 200 is still
    // accepted.
    const std::string deep = std::string(1000, '[') + std::string(1000, ']');
    // Besides cut-off texts this holds a string with an incomplete UTF-8 sequence, where C3 lacks
    // its second byte, and a second value behind a complete one.
    const std::string cases[] = {"", "{", R"({"GID":})", "[1,2", "nul", R"({"Token":"secret-token)", deep,
                                 "{\"Name\":\"\xC3\"}", "{} {}"};
    for (const auto& text : cases) {
        eng::LogCapture capture;
        EXPECT_FALSE(eng::FromJsonText<Record>(text).has_value()) << text.substr(0, 20);
        // Each text gives one warning, and that warning must not quote the input, as it may
        // contain a token.
        ASSERT_EQ(capture.Count(eng::LogLevel::Warning), 1u);
        EXPECT_FALSE(capture.Contains("secret-token"));
    }
    EXPECT_TRUE(eng::ParseJson(std::string(200, '[') + std::string(200, ']')).has_value());
}

struct Sections {
    struct DailyGift {
        eng::DateTime ResetTime;
        bool NeedReset = false;
        eng::OrderedMap<std::string, bool> Datas;
        ZG_JSON_FIELDS(DailyGift, ResetTime, NeedReset, Datas)
    };
    // The member's JSON value is a string whose content is itself JSON text. In C++ the inner
    // record is reached through the arrow operator or `value`.
    eng::JsonInString<DailyGift> DailyGiftData;
    // The optional wraps the string form, so an absent section is told apart from one that holds
    // an empty list.
    std::optional<eng::JsonInString<std::vector<int32_t>>> TutorialData;
    ZG_JSON_FIELDS(Sections, DailyGiftData, TutorialData)
};

TEST(Json_Mapping, JsonTextInsideAString) {
    Sections s;
    s.DailyGiftData->ResetTime = eng::DateTime(2024, 2, 29, 8, 0, 0);
    s.DailyGiftData->Datas["Day2"] = true;
    s.DailyGiftData->Datas["Day1"] = false;
    s.TutorialData = eng::JsonInString<std::vector<int32_t>>{{3, 1}};
    const std::string text = eng::ToJsonText(s);
    // The inner text is escaped once, as it stands inside a JSON string. Day2 stays ahead of Day1
    // because the map writes in insertion order.
    EXPECT_EQ(text, R"({"DailyGiftData":"{\"ResetTime\":\"02/29/2024 08:00:00\",\"NeedReset\":false,)"
                    R"(\"Datas\":{\"Day2\":true,\"Day1\":false}}","TutorialData":"[3,1]"})");

    const auto back = eng::FromJsonText<Sections>(text);
    ASSERT_TRUE(back && back->TutorialData);
    EXPECT_EQ(back->DailyGiftData->ResetTime, s.DailyGiftData->ResetTime);
    EXPECT_EQ(back->DailyGiftData->Datas.begin()->first, "Day2");
    EXPECT_EQ(back->TutorialData->value, (std::vector<int32_t>{3, 1}));

    eng::LogCapture capture;
    // Two different failures: the first text is cut off inside `true`, and the second member is a
    // real list where a string holding one is expected. The read as a whole succeeds, with the
    // defaults in both places.
    const auto bad = eng::FromJsonText<Sections>(R"({"DailyGiftData":"{\"NeedReset\":tru","TutorialData":[1]})");
    ASSERT_TRUE(bad.has_value());
    EXPECT_FALSE(bad->DailyGiftData->NeedReset);
    EXPECT_FALSE(bad->TutorialData.has_value());
    EXPECT_TRUE(capture.Contains("DailyGiftData: text does not hold JSON"));
}

TEST(Json_Mapping, DateTimesInTheInvariantForm) {
    struct Stamp {
        eng::DateTime at;
        ZG_JSON_FIELDS(Stamp, at)
    };
    Stamp s;
    // The 678 milliseconds have no place in the written form, so a round trip keeps whole seconds.
    s.at = eng::DateTime(2020, 1, 2, 3, 4, 5, 678);
    EXPECT_EQ(eng::ToJsonText(s), R"({"at":"01/02/2020 03:04:05"})") << "fractions are dropped";
    // Reading is looser than writing: month, day and hour may have a single digit. The month comes
    // first, so this is January 2nd.
    const auto back = eng::FromJsonText<Stamp>(R"({"at":"1/2/2020 3:04:05"})");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->at, eng::DateTime(2020, 1, 2, 3, 4, 5));

    eng::LogCapture capture;
    // The year-first form is not accepted. The record is still returned, and the field keeps its
    // default, the earliest date.
    const auto bad = eng::FromJsonText<Stamp>(R"({"at":"2020-01-02 03:04:05"})");
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(bad->at, eng::DateTime::MinValue());
}

TEST(Json_Mapping, MapsKeepInsertionOrderAndTakeIntegerKeys) {
    struct Claims {
        eng::OrderedMap<std::string, int64_t> amounts;
        eng::OrderedMap<int32_t, int32_t> FreeClaims;
        ZG_JSON_FIELDS(Claims, amounts, FreeClaims)
    };
    Claims c;
    c.amounts["Gold"] = 1;
    c.amounts["Gem"] = 2;
    c.amounts["Ads"] = 3;
    // 10 goes in before 2 and is written first, so integer keys are neither sorted as numbers nor
    // as text. They appear in quotes, since JSON names are strings.
    c.FreeClaims[10] = 1;
    c.FreeClaims[2] = 1;
    const std::string text = eng::ToJsonText(c);
    EXPECT_EQ(text, R"({"amounts":{"Gold":1,"Gem":2,"Ads":3},"FreeClaims":{"10":1,"2":1}})");

    eng::LogCapture capture;
    // An entry is dropped alone if its value does not fit ("bad") or its name is no integer where
    // the key must be one ("x"). The others stay, in the order of the text.
    const auto back = eng::FromJsonText<Claims>(R"({"amounts":{"z":1,"bad":"x","a":2},"FreeClaims":{"x":1,"7":2}})");
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->amounts.size(), 2u);
    EXPECT_EQ(back->amounts.begin()->first, "z");
    ASSERT_EQ(back->FreeClaims.size(), 1u);
    EXPECT_EQ(back->FreeClaims.at(7), 2);
}

TEST(Json_Mapping, TypeHookReadsRewardMembers) {
    // The hook takes Name as the name and collects the members with integer values as amounts,
    // negative ones included. The object, the fraction and the other text are left out.
    const auto rewards = eng::FromJsonText<std::vector<Reward>>(
        R"([{"Gold":10,"Name":"chest","Titles":{"en":"x"},"Half":1.5,"Text":"y","Gem":-3},{}])");
    ASSERT_TRUE(rewards.has_value());
    ASSERT_EQ(rewards->size(), 2u);
    const Reward& r = rewards->at(0);
    EXPECT_EQ(r.Name, "chest");
    ASSERT_EQ(r.amounts.size(), 2u);
    EXPECT_EQ(r.amounts.at("Gold"), 10);
    EXPECT_EQ(r.amounts.at("Gem"), -3);
    // Amounts are written ahead of the name whatever order they were read in, and an empty name is
    // left out, so the second reward is written as {}.
    EXPECT_EQ(eng::ToJsonText(*rewards), R"([{"Gold":10,"Gem":-3,"Name":"chest"},{}])");
}

// A derived type that forgot its own table is not a record (it would lose its own members).
struct ForgotTable : Gttg {
    int32_t extra = 0;
};
// Checked while compiling. The inherited table of Gttg does not count for the derived type, so
// forgetting the table there is caught instead of silently dropping `extra`.
static_assert(eng::JsonRecord<Gttg> && !eng::JsonRecord<ForgotTable>);

TEST(Json_OrderedMap, KeepsInsertionOrderThroughEdits) {
    eng::OrderedMap<std::string, int64_t> m{{"b", 1}, {"a", 2}, {"b", 9}};
    ASSERT_EQ(m.size(), 2u) << "a repeated key keeps its first value";
    EXPECT_EQ(m.at("b"), 1);
    m["c"] = 3;
    // emplace leaves an existing key untouched and reports false, while insert_or_assign below
    // replaces the value. Neither moves the key from its place.
    EXPECT_FALSE(m.emplace("a", 5).second);
    m.insert_or_assign("a", 6);
    EXPECT_EQ(m.erase("b"), 1u);
    // After the erase this is a new key, so it goes to the end: a, c, b.
    m["b"] = 4;
    std::vector<std::string> keys;
    for (const auto& [k, v] : m) keys.push_back(k + "=" + std::to_string(v));
    EXPECT_EQ(keys, (std::vector<std::string>{"a=6", "c=3", "b=4"}));

    eng::OrderedMap<std::string, int64_t> copy;
    // Gives the target its own content first, so the assignment has to replace it and not add to
    // it.
    copy["z"] = 0;
    copy = m;
    EXPECT_EQ(copy, m);
    EXPECT_NE(copy, (eng::OrderedMap<std::string, int64_t>{{"c", 3}, {"a", 6}, {"b", 4}})) << "order is part of equality";
}

// These readers do not log or fail; they return a fallback, -1 unless another is given. They also
// take more than the record fields do, for example spaces and a plus sign around a number in text.
TEST(Json_Values, LenientAccessors) {
    EXPECT_EQ(eng::ToInt(Json("12")), 12);
    EXPECT_EQ(eng::ToInt(Json(" +12 ")), 12);
    EXPECT_EQ(eng::ToInt(Json(true)), -1);
    EXPECT_EQ(eng::ToInt(Json(nullptr)), -1);
    // A number followed by other characters is not read in part, so the whole text gives the
    // fallback.
    EXPECT_EQ(eng::ToInt(Json("12x"), 7), 7);
    EXPECT_EQ(eng::ToInt(Json("2147483648"), 7), 7);
    // The fraction is cut off towards zero, so -3.9 gives -3 and not -4.
    EXPECT_EQ(eng::ToInt(Json(3.9)), 3);
    EXPECT_EQ(eng::ToInt(Json(-3.9)), -3);
    // A floating value too large for the target gives the smallest integer, not the fallback. The
    // same holds for ToLong with 1e19, as the int64 maximum is about 9.22e18.
    EXPECT_EQ(eng::ToInt(Json(1e10)), INT32_MIN);
    EXPECT_EQ(eng::ToInt(Json(int64_t{0x100000005})), 5) << "a long keeps its low 32 bits";
    // All low 32 bits are set, which reads as -1 in a signed integer. It equals the default
    // fallback, so the result alone does not show which of the two it was.
    EXPECT_EQ(eng::ToInt(Json::parse("4294967295")), -1);
    EXPECT_EQ(eng::ToLong(Json(-5)), -5);
    EXPECT_EQ(eng::ToLong(Json::parse("637134336000000000")), 637134336000000000);
    EXPECT_EQ(eng::ToLong(Json("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(eng::ToLong(Json(1e19)), INT64_MIN);
    EXPECT_EQ(eng::ToLong(Json::object()), -1);
    // The number 1 is not taken as true; a boolean has to be given.
    EXPECT_FALSE(eng::ToBoolean(Json(1)));
    EXPECT_TRUE(eng::ToBoolean(Json(true)));
    EXPECT_TRUE(eng::ToBoolean(Json("true"), true));
}

}  // namespace
