/*
 * Pins down the readers that take a number or a flag from a JSON value of any kind without
 * failing, and the helpers that look into an object. Code using them gets -1, false or an empty
 * list for unsuitable input, so it cannot tell a real -1 from a failed read.
 */
#include "player/model/json_accessors.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

struct AccessorCase {
    const char* name;
    eng::Json value;
    int32_t asInt;
    int64_t asLong;
    bool asBool;
};

// Integers too wide for int32 keep their low 32 bits, so 0x1'0000'0007 becomes 7. Doubles lose
// their fraction, and out-of-range ones and NaN give the minimum of the target type. Text must be
// a whole number that fits, else -1. Only a JSON true is true.
TEST(JsonAccessorsTest, LenientReadersOnEveryKindOfValue) {
    const AccessorCase cases[] = {
        {"int", eng::Json(12), 12, 12, false},
        {"negative int", eng::Json(-5), -5, -5, false},
        {"long cut to its low 32 bits", eng::Json(int64_t{0x1'0000'0007}), 7, 0x1'0000'0007, false},
        {"unsigned beyond int64", eng::Json(std::numeric_limits<uint64_t>::max()), -1, INT64_MIN, false},
        {"double toward zero", eng::Json(-7.9), -7, -7, false},
        {"double beyond int32", eng::Json(3e9), INT32_MIN, 3'000'000'000, false},
        {"double beyond int64", eng::Json(1e19), INT32_MIN, INT64_MIN, false},
        {"NaN", eng::Json(std::nan("")), INT32_MIN, INT64_MIN, false},
        {"decimal text", eng::Json("12"), 12, 12, false},
        {"text beyond int32", eng::Json("3000000000"), -1, 3'000'000'000, false},
        {"text that does not parse", eng::Json("abc"), -1, -1, false},
        {"text with a fraction", eng::Json("1.5"), -1, -1, false},
        {"true", eng::Json(true), -1, -1, true},
        {"false", eng::Json(false), -1, -1, false},
        {"number one is no bool", eng::Json(1), 1, 1, false},
        {"null", eng::Json(nullptr), -1, -1, false},
        {"object", eng::Json::object({{"a", 1}}), -1, -1, false},
        {"array", eng::Json::array({1}), -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToInt(c.value), c.asInt);
        EXPECT_EQ(ToLong(c.value), c.asLong);
        EXPECT_EQ(ToBoolean(c.value), c.asBool);
    }
}

// Keys keep the order of the text, not the alphabet, and the search stays at the top level, so the
// nested "x" is not found.
TEST(JsonAccessorsTest, KeysAndMembershipOfObjectsOnly) {
    const eng::Json section = *eng::ParseJson(R"({"b":1,"a":{"x":2},"c":null})");
    EXPECT_EQ(GetKeys(section), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(Contains(section, "c"));  // a null member is still a member
    EXPECT_FALSE(Contains(section, "x"));
    EXPECT_TRUE(GetKeys(eng::Json::array({1, 2})).empty());
    EXPECT_FALSE(Contains(eng::Json("a"), "a"));
    EXPECT_FALSE(Contains(eng::Json(nullptr), "a"));
}

}  // namespace
