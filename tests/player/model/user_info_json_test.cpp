/*
 * Checks the JSON text of the player record in both directions. The fixture pins the wall clock
 * inside a scoped service world, so a record dated with Now() gives the same text on each run.
 * Writing is compared with exact strings, a record with its parts filled is read back and written
 * again, and the last cases feed in odd or broken text to see which defaults stay and when nothing
 * is returned. Integers too large for a double run through the data to show that they keep every
 * digit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/service_world.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/json/json.hpp"
#include "new_player_text.hpp"
#include "player/model/user_info.hpp"

namespace {

using Zembra::Networks::Data::MailContent;
using Zembra::Networks::Data::MailData;
using Zembra::Networks::Data::MailStatus;
using Zembra::Networks::Data::OfferStoreData;

// 2024-03-05 06:07:08 plus 0.1234567 s: a tick count that a double cannot hold exactly.
constexpr int64_t kNowTicks = 638452156281234567;

class UserInfoJsonTest : public ::testing::Test {
protected:
    // The scope below is a member, so it is already in place when SetUp sets the clock source.
    void SetUp() override {
        eng::WallClock::SetSource([] { return kNowTicks; });
    }
    eng::ServiceWorld::Scope world_;  // the clock set here ends with the test

    static eng::DateTime Now() { return eng::WallClock::UtcNow(); }

    // A fresh player's record, as the default record is made, on the injected clock.
    static UserInfo NewPlayer() {
        // Display, CustomData, WinStreak2 and BattlePass are left unset, so the record of a new
        // player carries null for them.
        UserInfo u;
        u.ServerTimeTick = Now().Ticks();
        u.Gamer = std::make_shared<GamerData>();
        u.Gamer->Name = "dev-1";
        u.Gamer->Lang = "English";
        u.Gamer->Platform = "android";
        // One Now() value feeds both dates, so registration and last login are equal.
        u.Gamer->RegisterTime = u.Gamer->LastLoginTime = Now();
        // The fields are name, GID, value, ceiling and last update: the player starts full, at 5
        // of 5.
        u.ListGTTGs = std::make_shared<UserInfo::GTTGList>(UserInfo::GTTGList{{"TheLuc", 0, 5, 5, Now()}});
        u.ListMaterials = std::make_shared<UserInfo::MaterialList>(
            UserInfo::MaterialList{{0, "Gold", 100}, {0, "Hint", 3}});
        // An empty list is not the same as no list: a part left null is written as null, an empty
        // list as [].
        u.ListMails = std::make_shared<UserInfo::MailList>();
        u.ListOffers = std::make_shared<UserInfo::OfferList>();
        u.Progress = std::make_shared<ProgressData>();
        return u;
    }
};

// Both fixed lists stand at the head of the record text, ahead of GID.
constexpr const char* kLists =
    R"("ALL_PROPS":["gamer","gttg","material","offers","mail","progress","rushracing","winstreak2","custom",)"
    R"("battlepass"],"RES_PROPS":["gamer","gttg","material","progress"])";

TEST_F(UserInfoJsonTest, NewPlayerRecordTextByteForByte) {
    EXPECT_EQ(eng::ToJsonText(NewPlayer()), playertest::kNewPlayerText);
}

TEST_F(UserInfoJsonTest, EmptyRecordHasEveryPartNullAndAnEmptyRewardList) {
    // The pending rewards are the one part a new record makes for itself, hence [] where the other
    // parts are null.
    EXPECT_EQ(eng::ToJsonText(UserInfo()),
              std::string("{") + kLists +
                  R"(,"GID":0,"ServerTimeTick":0,"Gamer":null,"ListGTTGs":null,"ListMails":null,)"
                  R"("ListMaterials":null,"ListOffers":null,"Progress":null,"Display":null,"CustomData":null,)"
                  R"("WinStreak2":null,"BattlePass":null,"Rewards":[]})");
}

// Every part present, with values of every kind the record holds.
std::string FullRecordText() {
    UserInfo u;
    // Near this size neighbouring doubles are 128 apart, so the final 1 would be lost if the
    // number ever passed through one.
    u.GID = 640000000000000001;
    u.ServerTimeTick = kNowTicks;
    u.Gamer = std::make_shared<GamerData>();
    u.Gamer->GID = u.GID;
    u.Gamer->Name = "Zoë \"Z\" Ng";  // escapes and UTF-8 survive
    u.Gamer->DisplayName = {"Zoë", "Z"};
    u.Gamer->PurchaseValue = 9007199254740993;  // 2^53 + 1
    u.ListGTTGs = std::make_shared<UserInfo::GTTGList>(
        UserInfo::GTTGList{{"TheLuc", u.GID, 2, 5, eng::DateTime(2024, 3, 5, 5, 59, 1)}});
    // A negative amount is data like any other and must come back as -4, not be raised to 0.
    u.ListMaterials = std::make_shared<UserInfo::MaterialList>(
        UserInfo::MaterialList{{u.GID, "Gold", -4}, {u.GID, "AVA_cat", 1}});
    MailData mail;
    mail.ID = "m1";
    mail.status = MailStatus::Read;
    mail.content = std::make_shared<MailContent>();
    mail.content->text = "hello";
    mail.content->reward = std::make_shared<GeneralReward>(CardReward{{"Gold", 5}});
    u.ListMails = std::make_shared<UserInfo::MailList>(UserInfo::MailList{mail});
    OfferStoreData offer;
    offer.PackageName = "Starter";
    offer.BuyCount = 2;
    u.ListOffers = std::make_shared<UserInfo::OfferList>(UserInfo::OfferList{offer});
    u.Progress = std::make_shared<ProgressData>(ProgressData{u.GID, 41});
    u.Display = std::make_shared<UserDisplay>(UserDisplay{u.GID, "Zoë", "VN", "cat", "F1", "", 0, 41});
    // The tutorial entry is JSON text held inside a string. Its quotes must be escaped again on
    // writing, and reading must not unfold it into an object.
    u.CustomData = std::make_shared<eng::Json>(eng::Json::parse(
        R"({"Counter":{"ShowAdBundle":2},"TutorialData":"{\"CompleteIndexs\":[1,3]}","JoinExtraLife":true})"));
    u.WinStreak2 = std::make_shared<WinStreak2Data>();
    u.WinStreak2->StreakLevel = 4;
    u.WinStreak2->ClaimedLevel = {3};
    // The second reward has "Gem" ahead of "Gold", so a mapper that sorted the keys would change
    // the text.
    u.WinStreak2->Rewards = {CardReward{{"Gold", 10}}, CardReward{{"Gem", 1}, {"Gold", 20}}};
    u.WinStreak2->LevelRewards = {3, 5};
    u.BattlePass = std::make_shared<BattlePassData>();
    u.BattlePass->ID = "S7";
    u.BattlePass->TotalScore = 35;
    u.BattlePass->FreeClaims = {{"0", 1}, {"1", 0}};
    u.BattlePass->Config = std::make_shared<BattlePassConfig>();
    u.BattlePass->Config->Targets = {10, 20, 30};
    u.BattlePass->Config->FreeRewards = {CardReward{{"Gold", 1}}};
    // This reward has a source, a title and a chest but no name, so its text must leave out the
    // "Name" member.
    GeneralReward pending(CardReward{{"Gold", 7}});
    pending.Source = "server";
    pending.Titles = {{"t", "Title"}};
    auto chest = std::make_shared<ChestReward>();
    chest->Name = "box";
    chest->AddReward("Hint", 2);
    pending.Chests.push_back(chest);
    // No list has to be made first, because a new record already holds an empty one.
    u.Rewards->push_back(pending);
    u.Rewards->push_back(GeneralReward(CardReward{{"TheLuc", 1}}));
    return eng::ToJsonText(u);
}

TEST_F(UserInfoJsonTest, LoadSaveRoundTripGivesTheSameText) {
    const std::string text = FullRecordText();
    auto back = eng::FromJsonText<UserInfo>(text);
    ASSERT_TRUE(back);
    // Equal texts cannot show a member that was already lost in the first writing, so single
    // values are looked at below as well.
    EXPECT_EQ(eng::ToJsonText(*back), text);

    EXPECT_EQ(back->ServerTimeTick, kNowTicks);  // exact, not through a double
    EXPECT_EQ(back->Gamer->PurchaseValue, 9007199254740993);
    EXPECT_EQ(back->Gamer->Name, "Zoë \"Z\" Ng");
    ASSERT_EQ(back->Rewards->size(), 2u);
    EXPECT_EQ(back->Rewards->front().ToJson(), R"({"Gold":7,"Chests":[{"Name":"box","Hint":2}],"Source":"server",)"
                                               R"("Titles":{"t":"Title"}})");
    EXPECT_EQ((*back->CustomData)["TutorialData"], R"({"CompleteIndexs":[1,3]})");  // still a string
    EXPECT_EQ(back->BattlePass->Config->Targets, (std::vector<int64_t>{10, 20, 30}));
    // The claim map has a count of 1 under the key "0", so the index has to find its text key
    // again after loading.
    EXPECT_TRUE(back->BattlePass->IsFreeClaimed(0));
    EXPECT_EQ(back->ListMails->front().content->reward->GetGold(), 5);
    // Dates are written month first with a 24-hour time: 5 March 2024 becomes 03/05/2024.
    EXPECT_NE(text.find(R"("LastUpdate":"03/05/2024 05:59:01")"), std::string::npos);
}

TEST_F(UserInfoJsonTest, ReadingKeepsDefaultsForMissingUnknownAndWrongKindMembers) {
    // The capture has to exist before the read, or the warnings counted at the end would not land
    // in it.
    eng::LogCapture log;
    auto u = eng::FromJsonText<UserInfo>(
        R"({"ALL_PROPS":["x"],"RES_PROPS":7,"Unknown":{"a":1},"GID":true,"ServerTimeTick":"12",)"
        R"("Gamer":{"Name":"n","Extra":1},"Progress":null,"ListGTTGs":[{"Name":"TheLuc","Val":3,)"
        R"("LastUpdate":"13/45/2024 00:00:00"}]})");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->GID, 0);                  // a bool is no integer: the default stays
    EXPECT_EQ(u->ServerTimeTick, 12);      // a decimal text reads as an integer
    ASSERT_TRUE(u->Gamer);
    EXPECT_EQ(u->Gamer->Name, "n");
    // An explicit null and a missing member both end as an empty pointer here, since a new record
    // has no such part to keep.
    EXPECT_FALSE(u->Progress);
    EXPECT_FALSE(u->ListMails);
    ASSERT_TRUE(u->Rewards);               // missing: the new record's empty list
    EXPECT_TRUE(u->Rewards->empty());
    // Month 13 spoils the date alone: the entry stays in the list with its value of 3.
    ASSERT_EQ(u->ListGTTGs->size(), 1u);
    EXPECT_EQ(u->ListGTTGs->front().Val, 3);
    EXPECT_EQ(u->ListGTTGs->front().LastUpdate, eng::DateTime());  // unreadable date: the default
    // The input gives this list a single entry, yet the ten built-in names remain.
    EXPECT_EQ(UserInfo::ALL_PROPS.size(), 10u);  // the fixed lists are never read
    EXPECT_EQ(UserInfo::RES_PROPS.size(), 4u);
    EXPECT_GE(log.Count(eng::LogLevel::Warning), 1u);
}

TEST_F(UserInfoJsonTest, MalformedOrNonObjectTextReadsAsNothing) {
    eng::LogCapture log;
    // The first three texts are malformed, the third by its trailing comma. The other four are
    // valid JSON whose root is no object, and they are refused in the same way, not read as a
    // default record.
    for (const char* text : {"", "{", R"({"GID":1,})", "[]", "null", "42", R"("text")"}) {
        EXPECT_FALSE(eng::FromJsonText<UserInfo>(text)) << text;
    }
}

}  // namespace
