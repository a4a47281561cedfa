/*
 * Checks how reward amounts are stored, summed, queried and turned into and out of JSON, for plain
 * rewards, chests and general rewards that can hold chests. Most cases build a value from a braced
 * list or parsed text, change it, and compare ToJson with an exact string, so the order of members
 * is checked along with their values. The last case sends the same forms through the record mapper
 * by way of a small holder struct. The cases share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "player/model/card_reward.hpp"
#include "player/model/chest_reward.hpp"
#include "player/model/general_reward.hpp"

namespace {

// The parse result is dereferenced unchecked, so callers must pass well-formed JSON.
eng::Json Parse(const std::string& text) { return *eng::ParseJson(text); }

// A record with every kind of reward field, to see the mapper use the reward hooks.
struct RewardHolder {
    CardReward Price;
    std::vector<GeneralReward> Rewards;
    std::shared_ptr<ChestReward> Chest;
    // The order of names here is the order of members in the written text, which the last case
    // compares exactly.
    ZG_JSON_FIELDS(RewardHolder, Price, Rewards, Chest)
};

TEST(CardRewardTest, AmountsAddUpInInsertionOrder) {
    CardReward r;
    r.AddReward("Gold", 5);
    // Adding a key a second time sums into its entry, 5 + 5 = 10, and the entry keeps its first
    // place in the text.
    r.AddReward("Gold", 5);
    EXPECT_EQ(r.GetGold(), 10);
    r.AddReward("Hint", 1);
    // AddGem writes to the same entry as the key "Gem"; it is the third new key, so it comes third
    // in the text.
    r.AddGem(2);
    r.AddReward("Ads", 1);
    EXPECT_EQ(r.ToJson(), R"({"Gold":10,"Hint":1,"Gem":2,"Ads":1})");

    CardReward into{{"Gold", 2}};
    // A key both sides have is summed in place, 2 + 3 = 5, and a key new to the target goes to the
    // end.
    into.MergeReward(CardReward{{"Gold", 3}, {"Gem", 1}});
    EXPECT_EQ(into.ToJson(), R"({"Gold":5,"Gem":1})");

    into.MergeReward(into);  // a reward merged into itself doubles, adding no key
    EXPECT_EQ(into.ToJson(), R"({"Gold":10,"Gem":2})");

    CardReward wrap{{"Gold", INT64_MAX}};
    wrap.AddGold(1);  // plain 64-bit sum, no saturation
    EXPECT_EQ(wrap.GetGold(), INT64_MIN);
    EXPECT_EQ(CardReward().ToJson(), "{}");
    // A key that was never added reads as 0, so callers need no Contains check first.
    EXPECT_EQ(CardReward().GetGem(), 0);
}

TEST(CardRewardTest, Predicates) {
    // The amounts decide here, not the presence of the keys: two entries at 0 are no resource.
    EXPECT_FALSE((CardReward{{"Gem", 0}, {"Gold", 0}}).IsHaveRes());
    EXPECT_TRUE((CardReward{{"Gold", 1}}).IsHaveRes());
    EXPECT_TRUE((CardReward{{"Gem", 1}}).IsHaveRes());
    EXPECT_FALSE((CardReward{{"Ads", 0}}).IsHaveAds());
    EXPECT_TRUE((CardReward{{"Ads", 2}}).IsHaveAds());
    // The material mark is the prefix "M_": "M_Wood" has it, while "XM_Wood" has those letters
    // further in and does not count.
    EXPECT_TRUE((CardReward{{"Hint", 1}, {"M_Wood", 1}}).IsHaveMaterial());
    EXPECT_FALSE((CardReward{{"Hint", 1}, {"XM_Wood", 1}}).IsHaveMaterial());
    EXPECT_TRUE(CardReward::IsResourceOrMaterial("Gem"));
    EXPECT_TRUE(CardReward::IsResourceOrMaterial("Gold"));
    // Keys are compared with regard to case.
    EXPECT_FALSE(CardReward::IsResourceOrMaterial("gold"));
    EXPECT_TRUE(CardReward::IsRandomEquipment("RE_Sword"));
    EXPECT_FALSE(CardReward::IsRandomEquipment("M_RE_"));

    CardReward r{{"Gold", 1}, {"Hint", 2}};
    EXPECT_TRUE(r.Contains("Hint"));
    EXPECT_TRUE(r.Remove("Gold"));
    // Remove tells whether the key was there, so the second call on the same key answers false.
    EXPECT_FALSE(r.Remove("Gold"));
    EXPECT_EQ(r.ToJson(), R"({"Hint":2})");
}

TEST(CardRewardTest, ReadingTakesIntegerMembersOnlyInMemberOrder) {
    // "Big" is 6.4e18 and fits a signed 64-bit amount, whose limit is about 9.22e18; "Huge" is
    // 2^64 - 1, does not fit, and is dropped instead of wrapping to a negative amount. "Zeta"
    // stays ahead of "Gold", so members are not sorted.
    const CardReward r(Parse(R"({"Zeta":3,"Gold":10,"Name":"x","Float":1.5,"Flag":true,"List":[1],
                                 "Obj":{"a":1},"Big":6400000000000000000,"Huge":18446744073709551615,
                                 "Neg":-4,"Null":null})"));
    EXPECT_EQ(r.ToJson(), R"({"Zeta":3,"Gold":10,"Big":6400000000000000000,"Neg":-4})");
    // A root that is no object gives an empty reward, not an error.
    EXPECT_TRUE(CardReward(Parse("[1,2]")).empty());
    EXPECT_TRUE(CardReward(Parse("7")).empty());
}

TEST(ChestRewardTest, JsonFormNameFirstTitlesOnlyWhenGiven) {
    // Name and Titles are fields of their own and not amounts, so the size is 1. The title "Bad"
    // holds a number and is dropped, while its neighbour is kept.
    const ChestReward chest(Parse(R"({"Gold":10,"Name":"Box","Titles":{"T1":"First","Bad":5}})"));
    EXPECT_EQ(chest.size(), 1u);
    EXPECT_EQ(chest.GetGold(), 10);
    EXPECT_EQ(chest.Name, "Box");
    ASSERT_EQ(chest.Titles.size(), 1u);
    EXPECT_EQ(chest.Titles.at("T1"), "First");
    EXPECT_EQ(chest.ToJson(), R"({"Name":"Box","Gold":10,"Titles":{"T1":"First"}})");

    // An unset name is still written, as null, while an empty titles map is left out. Reading that
    // null gives an unnamed chest again.
    ChestReward unnamed;
    unnamed.AddGold(3);
    EXPECT_EQ(unnamed.ToJson(), R"({"Name":null,"Gold":3})");
    EXPECT_EQ(ChestReward(Parse(R"({"Name":null,"Gold":3})")).ToJson(), unnamed.ToJson());

    const ChestReward copy(chest);
    EXPECT_EQ(copy, chest);
    EXPECT_EQ(copy.ToJson(), chest.ToJson());
}

TEST(GeneralRewardTest, JsonFormWritesOptionalMembersOnlyWhenNonEmpty) {
    GeneralReward plain(CardReward{{"Gold", 7}, {"Hint", 1}});
    EXPECT_EQ(plain.ToJson(), R"({"Gold":7,"Hint":1})");
    // With no chests, source, name or titles the text equals that of the bare amounts.
    EXPECT_EQ(plain.ToJson(), CardReward(plain).ToJson());

    auto chest = std::make_shared<ChestReward>();
    chest->Name = "C";
    chest->AddGem(2);
    GeneralReward full(plain);
    full.Chests.push_back(chest);
    full.Source = "DailyGift";
    full.Name = "Day1";
    full.Titles.insert_or_assign("k", "v");
    const std::string text =
        R"({"Gold":7,"Hint":1,"Chests":[{"Name":"C","Gem":2}],"Source":"DailyGift","Name":"Day1","Titles":{"k":"v"}})";
    EXPECT_EQ(full.ToJson(), text);

    const GeneralReward back(Parse(text));  // the titles map is made on reading
    // The chest inside the read value is a new object, so this equality has to compare chests by
    // content and not by pointer.
    EXPECT_EQ(back, full);
    EXPECT_EQ(back.ToJson(), text);
    EXPECT_EQ(GeneralReward(Parse(R"({"Titles":{"a":"b"}})")).Titles.at("a"), "b");
    // Members in another order read the same; the written order is fixed.
    EXPECT_EQ(GeneralReward(Parse(R"({"Name":"Day1","Source":"DailyGift","Gold":7})")).ToJson(),
              R"({"Gold":7,"Source":"DailyGift","Name":"Day1"})");
}

TEST(GeneralRewardTest, ChestConstructorSharesTheChestAndCopiesAreDeep) {
    auto chest = std::make_shared<ChestReward>();
    chest->AddGold(4);
    GeneralReward holder(chest);
    // empty() looks at the reward's own amounts, so a reward that holds nothing but a chest still
    // counts as empty.
    EXPECT_TRUE(holder.empty());
    ASSERT_EQ(holder.Chests.size(), 1u);
    EXPECT_EQ(holder.Chests[0], chest);
    chest->AddGold(1);
    EXPECT_EQ(holder.Chests[0]->GetGold(), 5);

    // The copy gets a chest of its own with the 5 gold of this moment; the 100 added to the
    // original later does not reach it.
    GeneralReward copy(holder);
    ASSERT_EQ(copy.Chests.size(), 1u);
    EXPECT_NE(copy.Chests[0], chest);
    chest->AddGold(100);
    EXPECT_EQ(copy.Chests[0]->GetGold(), 5);

    GeneralReward assigned;
    assigned = holder;
    EXPECT_NE(assigned.Chests[0], chest);
    EXPECT_EQ(assigned, holder);
}

TEST(GeneralRewardTest, TotalsAndShortening) {
    GeneralReward r(CardReward{{"Gold", 10}, {"Gem", 1}});
    auto a = std::make_shared<ChestReward>();
    a->AddGold(5);
    a->AddReward("Hint", 2);
    // A null entry and an empty chest stand in the list on purpose: the totals and the shortening
    // must get past both.
    r.Chests = {a, nullptr, std::make_shared<ChestReward>()};
    auto b = std::make_shared<ChestReward>();
    b->AddGem(3);
    r.Chests.push_back(b);
    EXPECT_DOUBLE_EQ(r.GetTotalGold(), 15.0);
    // The coin total is made from "Gem" and not from "Gold": 1 of its own + 3 in the last chest =
    // 4.
    EXPECT_DOUBLE_EQ(r.GetTotalCoin(), 4.0);
    const CardReward shortened = r.ShortenToCardReward();
    // The reward's own keys come first with the chest amounts summed in, and "Hint", found in a
    // chest alone, is appended.
    EXPECT_EQ(shortened.ToJson(), R"({"Gold":15,"Gem":4,"Hint":2})");
    EXPECT_EQ(r.GetGold(), 10);  // the reward itself is unchanged
}

TEST(RewardJsonTest, RecordFieldsUseTheRewardForms) {
    RewardHolder h;
    h.Price = CardReward{{"Gold", 100}};
    GeneralReward g(CardReward{{"Gem", 1}});
    g.Source = "Mail";
    // The second reward is empty and is written as {}, so the list keeps its length.
    h.Rewards = {g, GeneralReward()};
    const std::string text = R"({"Price":{"Gold":100},"Rewards":[{"Gem":1,"Source":"Mail"},{}],"Chest":null})";
    EXPECT_EQ(eng::ToJsonText(h), text);

    auto back = eng::FromJsonText<RewardHolder>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(eng::ToJsonText(*back), text);

    // The number inside "Rewards" leaves the list empty; no default reward takes its place.
    auto withChest = eng::FromJsonText<RewardHolder>(R"({"Price":"free","Chest":{"Name":"N","Gold":2},"Rewards":[3]})");
    ASSERT_TRUE(withChest);
    EXPECT_TRUE(withChest->Price.empty());  // wrong kind keeps the default
    EXPECT_TRUE(withChest->Rewards.empty());
    ASSERT_TRUE(withChest->Chest);
    EXPECT_EQ(withChest->Chest->ToJson(), R"({"Name":"N","Gold":2})");
}

}  // namespace
