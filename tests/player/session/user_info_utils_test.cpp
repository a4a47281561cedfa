// Record helpers: materials and gold, time-based values, the reward grant, which helpers save
// and broadcast, the default record and the offer look-up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../session/session_fixture.hpp"
#include "../model/new_player_text.hpp"
#include "player/model/cash_shop_utils.hpp"
#include "player/session/user_info_utils.hpp"

namespace {

using sessiontest::kHour;
using sessiontest::kSecond;
using sessiontest::kStartTicks;
using U = UserInfoUtils;

// The tests change the session's default record through the helpers and read the result back from
// the live record, the journal and the saved text. Most helpers touch memory only, some section
// helpers save, and TraThuong pays a whole reward before it broadcasts and saves. Short gold is
// reported through the static slot openGoldShop, which tests replace with a counter, so the
// fixture keeps the former value and puts it back.
class UserInfoUtilsTest : public sessiontest::SessionTest {
protected:
    void TearDown() override {
        // The test's lambda captures a local counter by reference, so it must not stay in the
        // static slot once the test has ended.
        U::openGoldShop = savedShop;
        SessionTest::TearDown();
    }
    // Looks the entry up afresh on each call, because tests replace or extend the list and an
    // older pointer would dangle. The list itself must exist; a missing entry gives null.
    const GTTG* Energy() {
        for (const GTTG& value : *Record()->ListGTTGs) {
            if (value.Name == "TheLuc") return &value;
        }
        return nullptr;
    }
    std::vector<std::string> MaterialNames() {
        std::vector<std::string> names;
        for (const MaterialData& m : *Record()->ListMaterials) names.push_back(m.Name);
        return names;
    }
    // Copied while the fixture is constructed, before a test body can install its own function.
    std::function<void()> savedShop = U::openGoldShop;
};

TEST_F(UserInfoUtilsTest, DefaultRecordTextByteForByte) {
    // SetUp pins the clock, which is what allows a record holding its registration time to be
    // compared with a fixed text.
    const UserInfo record = U::GenerateDefaultUserInfo("dev-1");
    EXPECT_EQ(eng::ToJsonText(record), playertest::kNewPlayerText);
    EXPECT_EQ(record.Gamer->RegisterTime.Ticks(), kStartTicks);  // the fractions are kept in memory
}

TEST_F(UserInfoUtilsTest, MaterialsAreFoundByExactNameAndAddedOrAppendedWithTheRecordGid) {
    UserInfo* u = DefaultRecord();
    // Set before the first StoryTicket is added, so the appended entry can only have taken 77 from
    // the record.
    u->GID = 77;
    EXPECT_EQ(U::GetCurrentMaterial(u, "gold"), nullptr);  // names are case-sensitive
    EXPECT_EQ(U::GetCurrentGold(u), 100);
    // A negative amount takes away: 100 - 30 leaves the 70 checked below.
    EXPECT_TRUE(U::AddGold(u, -30));
    EXPECT_TRUE(U::AddMaterial(u, "StoryTicket", 2));
    // The second grant adds to the entry of the first, 2 + 1 = 3, so the name list below shows
    // StoryTicket once.
    EXPECT_TRUE(U::AddMaterial(u, "StoryTicket", 1));
    EXPECT_EQ(U::GetCurrentGold(u), 70);
    const MaterialData* ticket = U::GetCurrentMaterial(u, "StoryTicket");
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->Num, 3);
    EXPECT_EQ(ticket->GID, 77);
    EXPECT_EQ(MaterialNames(), (std::vector<std::string>{"Gold", "Hint", "StoryTicket"}));

    u->ListMaterials = nullptr;  // a record without the part gets one
    EXPECT_TRUE(U::AddMaterial(u, "Hint", 1));
    // The answer is 1 and not 4: the new list starts empty and does not bring back the three start
    // hints.
    EXPECT_EQ(Material("Hint"), 1);
}

TEST_F(UserInfoUtilsTest, MaterialChecks) {
    UserInfo* u = DefaultRecord();
    U::AddMaterial(u, "AVA_cat", 1);
    U::AddMaterial(u, "F_gold", 1);
    U::AddMaterial(u, "NoAds", 0);
    EXPECT_TRUE(U::VerifyEnoughMaterial(u, "Hint", 3));
    EXPECT_FALSE(U::VerifyEnoughMaterial(u, "Hint", 4));
    EXPECT_FALSE(U::VerifyEnoughMaterial(u, "Eraser", 0));  // the material must exist
    // Avatars are asked for by the bare id, and the helper looks for "AVA_" plus that id. Frames,
    // two lines down, are asked for by the full material name.
    EXPECT_TRUE(U::IsAvatarUnlocked(u, "cat"));
    EXPECT_FALSE(U::IsAvatarUnlocked(u, "dog"));
    EXPECT_TRUE(U::IsFramesUnlocked(u, "F_gold"));
    // The NoAds entry exists with 0, so having the entry is not enough; the amount must be above
    // zero.
    EXPECT_FALSE(U::IsNoAdsToDay(u));
    U::AddMaterial(u, "NoAds", 2);
    EXPECT_TRUE(U::IsNoAdsToDay(u));
    u->Progress->CurLevel = 12;
    EXPECT_EQ(U::GetCurrentPassedLevel(u), 12);
}

TEST_F(UserInfoUtilsTest, ShortGoldOpensTheShopOnce) {
    int shops = 0;
    U::openGoldShop = [&] { ++shops; };
    UserInfo* u = DefaultRecord();
    // The bound is inclusive: 100 gold covers a price of 100, while 101 falls short. The check
    // takes no gold either way.
    EXPECT_TRUE(U::VerifyEnoughGold(u, 100));
    EXPECT_EQ(shops, 0);
    EXPECT_FALSE(U::VerifyEnoughGold(u, 101));
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(U::GetCurrentGold(u), 100);
}

TEST_F(UserInfoUtilsTest, WithoutARecordEveryHelperAnswersNeutrally) {
    int shops = 0;
    U::openGoldShop = [&] { ++shops; };
    EXPECT_EQ(U::GetCurrentMaterial(nullptr, "Gold"), nullptr);
    EXPECT_EQ(U::GetCurrentGold(nullptr), 0);
    EXPECT_FALSE(U::AddMaterial(nullptr, "Gold", 1));
    // Even a price of 0 is refused, and the shop stays shut, because a missing record is not
    // treated as short gold.
    EXPECT_FALSE(U::VerifyEnoughGold(nullptr, 0));
    EXPECT_FALSE(U::IsNoAdsToDay(nullptr));
    EXPECT_EQ(U::GetCurrentPassedLevel(nullptr), 0);
    EXPECT_EQ(U::GetBattlePassData(nullptr), nullptr);
    EXPECT_FALSE(U::AddGTTG(nullptr, "TheLuc", 1));
    CardReward reward{{"Gold", 1}};
    EXPECT_FALSE(U::TraThuong(nullptr, &reward, "test"));
    EXPECT_EQ(U::EnsureHaveCustomData(nullptr), nullptr);
    // Counters fall back to the caller's default, here 7 and below 4, and not to 0.
    EXPECT_EQ(U::GetGamerCounter(nullptr, "ShowAdBundle", 7), 7);
    EXPECT_EQ(U::GetDailyCounter(nullptr, "ShowAdToday", 4), 4);
    EXPECT_EQ(U::GetLevelJackpotStreak(nullptr), -1);
    EXPECT_TRUE(U::EnsureHaveStoryData(nullptr).Datas.empty());
    EXPECT_EQ(shops, 0);
}

TEST_F(UserInfoUtilsTest, AddGttgNeedsAConfigurationAndHasNoCeiling) {
    UserInfo* u = DefaultRecord();
    // The whole record is compared as text, so an entry appended for the unknown name would show
    // up.
    const std::string before = eng::ToJsonText(*u);
    EXPECT_FALSE(U::AddGTTG(u, "Stamina", 3));
    EXPECT_EQ(eng::ToJsonText(*u), before);

    // 5 + 2 gives 7, above the configured maximum of 5, and 7 - 4 then gives 3.
    EXPECT_TRUE(U::AddGTTG(u, "TheLuc", 2));
    EXPECT_EQ(Energy()->Val, 7);
    EXPECT_TRUE(U::AddGTTG(u, "TheLuc", -4));
    EXPECT_EQ(Energy()->Val, 3);

    u->ListGTTGs = nullptr;  // missing: appended full plus the amount
    u->GID = 9;
    // Moving the clock makes the time of the append differ from the time the record was made, so
    // LastUpdate shows which one is used.
    now += kHour;
    EXPECT_TRUE(U::AddGTTG(u, "TheLuc", 1));
    ASSERT_EQ(u->ListGTTGs->size(), 1u);
    // A full 5 plus the granted 1. MaxVal stays at the configured 5.
    EXPECT_EQ(Energy()->Val, 6);
    EXPECT_EQ(Energy()->MaxVal, 5);
    EXPECT_EQ(Energy()->GID, 9);
    EXPECT_EQ(Energy()->LastUpdate.Ticks(), now);
}

TEST_F(UserInfoUtilsTest, UpdateGttgRegeneratesWithTheConfiguredCycle) {
    UserInfo* u = DefaultRecord();
    GTTG energy{"TheLuc", 0, 3, 5, eng::DateTime(kStartTicks)};
    EXPECT_EQ(U::UpdateGTTG(u, &energy, eng::DateTime(kStartTicks + 1500 * kSecond)), &energy);
    EXPECT_EQ(energy.Val, 5);  // 5 per hour: a 720 s cycle, two cycles passed
    // 1500 s holds two cycles of 720 s with 60 s left over. The stamp moves by 1440 s only, so
    // those 60 s still count towards the next point.
    EXPECT_EQ(energy.LastUpdate.Ticks(), kStartTicks + 1440 * kSecond);

    GTTG other{"Stamina", 0, 1, 5, eng::DateTime(kStartTicks)};  // no configuration: unchanged
    U::UpdateGTTG(u, &other, eng::DateTime(kStartTicks + 10 * kHour));
    EXPECT_EQ(other.Val, 1);
    EXPECT_EQ(U::UpdateGTTG(u, nullptr, eng::DateTime(kStartTicks)), nullptr);
}

TEST_F(UserInfoUtilsTest, GrantPaysEveryEntryThenBroadcastsOnceAndSavesOnce) {
    GameClient* client = Session();
    DefaultRecord();
    Observer("Bar");
    CardReward reward{{"Gold", 50}, {"TheLuc", 2}, {"StoryTicket", 1}};
    EXPECT_TRUE(U::TraThuong(client->UInfo.get(), &reward, "story_complete"));
    EXPECT_EQ(Material("Gold"), 150);
    EXPECT_EQ(Energy()->Val, 7);  // above the ceiling
    EXPECT_EQ(Material("StoryTicket"), 1);
    // Three entries cause one redraw and one save, in that order.
    EXPECT_EQ(j, (testsupport::Journal{"Bar:sync", "save"}));
    // The saved text already holds the new material, so the save follows the payment.
    EXPECT_NE(SavedText().find(R"("Name":"StoryTicket","Num":1)"), std::string::npos);
}

TEST_F(UserInfoUtilsTest, GrantPaysInTheRewardsKeyOrder) {
    // Unlimited energy fills the energy at once, so what follows it adds on top of the full value.
    struct Case {
        CardReward reward;
        int32_t energy;
        std::vector<std::string> materials;
    };
    // Energy starts at 1 in both cases. In the first, 1 + 2 = 3 is then filled to 5; in the
    // second, the fill to 5 comes first and 5 + 2 gives 7. New materials are appended in the same
    // key order.
    const std::vector<Case> cases = {
        {CardReward{{"TheLuc", 2}, {"TheLucUnlimit", 3600}, {"Eraser", 1}}, 5,
         {"Gold", "Hint", "TheLucUnlimit", "Eraser"}},
        {CardReward{{"Eraser", 1}, {"TheLucUnlimit", 3600}, {"TheLuc", 2}}, 7,
         {"Gold", "Hint", "Eraser", "TheLucUnlimit"}},
    };
    for (const Case& c : cases) {
        UserInfo* u = DefaultRecord();
        // Brings the energy from 5 down to 1; from a full value the fill could not be seen.
        U::AddGTTG(u, "TheLuc", -4);
        ASSERT_TRUE(U::TraThuong(u, &c.reward, "test"));
        EXPECT_EQ(Energy()->Val, c.energy) << c.reward.ToJson();
        EXPECT_EQ(MaterialNames(), c.materials) << c.reward.ToJson();
        EXPECT_EQ(Material("TheLucUnlimit"), 3600);
    }
}

TEST_F(UserInfoUtilsTest, NoRewardGrantsNothing) {
    UserInfo* u = DefaultRecord();
    Observer("Bar");
    // A null reward returns before the broadcast and the save, unlike the empty one below.
    EXPECT_FALSE(U::TraThuong(u, nullptr, "test"));
    EXPECT_TRUE(j.empty());
    const CardReward empty;
    EXPECT_TRUE(U::TraThuong(u, &empty, "test"));  // an empty reward still tells and saves
    EXPECT_EQ(j, (testsupport::Journal{"Bar:sync", "save"}));
}

TEST_F(UserInfoUtilsTest, WhichHelpersSaveAndWhichOnlyChangeMemory) {
    // One gift and one chapter are configured so that "G1" can be claimed and "G9" cannot, and so
    // that a fresh story section is already complete.
    ConfigManager::DailyGiftConfigs["G1"] = DailyGiftConfig{"G1", CardReward{{"Gold", 10}}};
    ConfigManager::StoryConfigs["S1"] = StoryConfig{"S1", 0, 1, {"a", "b"}, {}};
    struct Case {
        const char* name;
        std::function<void(UserInfo*)> call;
        // Saves expected from the whole call, including the one made when a helper has to create
        // its section.
        size_t saves;
    };
    const std::vector<Case> cases = {
        {"AddMaterial", [](UserInfo* u) { U::AddMaterial(u, "Hint", 1); }, 0},
        {"AddGold", [](UserInfo* u) { U::AddGold(u, 1); }, 0},
        {"AddGTTG", [](UserInfo* u) { U::AddGTTG(u, "TheLuc", 1); }, 0},
        {"IncGamerCounter", [](UserInfo* u) { U::IncGamerCounter(u, "ShowAdBundle", 1, 0); }, 0},
        {"SetGamerCounter", [](UserInfo* u) { U::SetGamerCounter(u, "DayShowNoAd", 3); }, 0},
        {"IncDailyCounter", [](UserInfo* u) { U::IncDailyCounter(u, "ShowAdToday", 1, 0); }, 0},
        {"JoinExtraLife", [](UserInfo* u) { U::JoinExtraLife(u); }, 0},
        {"SaveLevelExtraLife", [](UserInfo* u) { U::SaveLevelExtraLife(u, 2); }, 0},
        {"UpdateTreasureClimbData", [](UserInfo* u) { U::UpdateTreasureClimbData(u, {1, eng::DateTime(), 9}); }, 0},
        {"EnsureHaveDailyGiftData", [](UserInfo* u) { U::EnsureHaveDailyGiftData(u); }, 1},
        {"EnsureHaveDailyGiftData twice",
         [](UserInfo* u) {
             U::EnsureHaveDailyGiftData(u);
             U::EnsureHaveDailyGiftData(u);
         },
         1},
        {"SaveDailyGiftData", [](UserInfo* u) { U::SaveDailyGiftData(u, DailyGiftData{}); }, 1},
        {"SaveClaimDailyGift", [](UserInfo* u) { U::SaveClaimDailyGift(u, "G1"); }, 2},  // creation, then the claim
        {"SaveClaimDailyGift unknown",
         [](UserInfo* u) {
             // The section is created first, so the one expected save belongs to that step and the
             // unknown gift adds none.
             U::EnsureHaveDailyGiftData(u);
             U::SaveClaimDailyGift(u, "G9");
         },
         1},
        {"EnsureHaveStoryData twice",
         [](UserInfo* u) {
             U::EnsureHaveStoryData(u);
             U::EnsureHaveStoryData(u);
         },
         1},
        {"SaveStoryData", [](UserInfo* u) { U::SaveStoryData(u, StoryData{}); }, 1},
        {"AddNewStory complete",
         [](UserInfo* u) {
             // The fresh section has one entry for one chapter, so AddNewStory finds nothing to
             // add and does not save.
             U::EnsureHaveStoryData(u);
             U::AddNewStory(u);
         },
         1},
        {"GetTutorialData twice",
         [](UserInfo* u) {
             U::GetTutorialData(u);
             U::GetTutorialData(u);
         },
         1},
        {"SaveTutorialData", [](UserInfo* u) { U::SaveTutorialData(u, U::TutorialData{{1}}); }, 1},
    };
    Session();
    for (const Case& c : cases) {
        UserInfo* u = DefaultRecord();
        Observer(std::string(c.name) + "-view");
        c.call(u);
        EXPECT_EQ(Count("save"), c.saves) << c.name;
        // A redraw would add a ":sync" entry to the same journal, so a size equal to the number of
        // saves rules redraws out.
        EXPECT_EQ(j.size(), c.saves) << c.name << ": only the grant broadcasts";
        // The view list is static; emptying it keeps the views of earlier cases out of the next
        // one.
        NetworkDataSync::ListNetworkData.clear();
    }
}

TEST_F(UserInfoUtilsTest, OfferConfigsAreLookedUpInTheOffersGroup) {
    Zembra::Networks::Data::OfferStoreConfig pack;
    pack.Content.AddGold(500);
    ConfigManager::CashShopConfig["Offers"]["gold_pack_1"] = pack;
    // The same pack under another group: "hidden" is not found because of its group, not its
    // content.
    ConfigManager::CashShopConfig["Other"]["hidden"] = pack;
    const auto* found = CashShopUtils::GetOfferConfig("gold_pack_1");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Content.GetGold(), 500);
    EXPECT_EQ(CashShopUtils::GetOfferConfig("hidden"), nullptr);
    EXPECT_EQ(CashShopUtils::GetOfferConfig("missing"), nullptr);
    // With the Offers group itself gone, the look-up still answers null.
    ConfigManager::CashShopConfig.clear();
    EXPECT_EQ(CashShopUtils::GetOfferConfig("gold_pack_1"), nullptr);
}

}  // namespace
