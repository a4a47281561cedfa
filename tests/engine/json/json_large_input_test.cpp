// Large objects from outside (a server answer, a saved record): member names are found in
// linear work, so a text of a few megabytes is read in a moment instead of stalling the frame,
// and repeated names still behave as before.

#include <gtest/gtest.h>

#include <string>

#include "engine/json/json.hpp"

namespace {

using eng::Json;

// {"k0":0,"k1":1,...} with `n` members.
std::string ManyMembers(int n) {
    std::string text = "{";
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

// Enough members that work growing with the square of their number takes minutes.
constexpr int kMany = 200000;

TEST(Json_LargeInput, AnObjectWithManyMembersParsesInOrder) {
    const auto json = eng::ParseJson(ManyMembers(kMany));
    ASSERT_TRUE(json.has_value());
    ASSERT_EQ(json->size(), size_t(kMany));
    int i = 0;
    for (const auto& [name, value] : json->items()) {
        ASSERT_EQ(name, "k" + std::to_string(i));
        ASSERT_EQ(value, i);
        ++i;
    }
}

TEST(Json_LargeInput, ARepeatedNameKeepsItsFirstPlaceAndTakesItsLastValue) {
    // Small objects and large ones (past any index threshold) alike.
    for (int filler : {0, 3, 100}) {
        std::string text = R"({"a":1,"b":{"x":1})";
        for (int i = 0; i < filler; ++i) text += ",\"f" + std::to_string(i) + "\":0";
        text += R"(,"a":[2,{"a":3,"a":4}],"b":null,"c":5})";
        const auto json = eng::ParseJson(text);
        ASSERT_TRUE(json.has_value()) << filler;
        ASSERT_EQ(json->size(), size_t(filler) + 3);
        auto it = json->begin();
        EXPECT_EQ(it.key(), "a");
        EXPECT_EQ(*it, Json::parse(R"([2,{"a":4}])")) << filler;
        EXPECT_EQ((++it).key(), "b");
        EXPECT_TRUE(it->is_null());
        EXPECT_EQ(json->back(), 5);
        EXPECT_EQ(json->items().begin().key(), "a");
    }
}

TEST(Json_LargeInput, AMapWithManyEntriesReadsAndWritesInOrder) {
    struct Amounts {
        eng::OrderedMap<std::string, int32_t> byName;
        eng::OrderedMap<int32_t, int32_t> byLevel;
        ZG_JSON_FIELDS(Amounts, byName, byLevel)
    };
    const std::string many = ManyMembers(kMany);
    const auto read = eng::FromJsonText<Amounts>(R"({"byName":)" + many + R"(,"byLevel":{"7":1,"07":2,"8":3}})");
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->byName.size(), size_t(kMany));
    EXPECT_EQ(read->byName.begin()->first, "k0");
    EXPECT_EQ(read->byName.at("k199999"), 199999);
    // "07" names the same level as "7": the first one stays, as with any repeated key.
    EXPECT_EQ(read->byLevel.size(), 2u);
    EXPECT_EQ(read->byLevel.at(7), 1);

    EXPECT_EQ(eng::DumpJson(eng::ToJson(*read)), R"({"byName":)" + many + R"(,"byLevel":{"7":1,"8":3}})");
}

}  // namespace
