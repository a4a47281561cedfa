/*
 * Checks how Update merges an answer into the live player record. Parts the answer carries replace
 * the live ones by sharing the pointer, with Display as the exception, and parts it lacks stay as
 * they are. Pending rewards are appended to the live list instead of replacing it. A table of
 * parts drives the first case; the others build a record, apply an answer and compare pointers,
 * amounts or the whole JSON text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "player/model/user_info.hpp"

namespace {

// The amount serves as a mark: a list of 1, 2, 3 shows at once which reward came from where and in
// what order.
GeneralReward Gold(int64_t n) { return GeneralReward(CardReward{{"Gold", n}}); }

// Dereferences the pending list, so the record must have one; a record read with null rewards has
// none until a merge gives it one.
std::vector<int64_t> PendingGold(const UserInfo& u) {
    std::vector<int64_t> out;
    for (const auto& r : *u.Rewards) out.push_back(r.GetGold());
    return out;
}

// A live record with every part present.
UserInfo Live() {
    // Every part gets an object of its own, because a kept part and a part that was never there
    // would look alike if both were null.
    UserInfo u;
    u.GID = 12;
    u.ServerTimeTick = 111;
    u.Gamer = std::make_shared<GamerData>();
    u.ListGTTGs = std::make_shared<UserInfo::GTTGList>(UserInfo::GTTGList{{"TheLuc", 12, 3, 5, {}}});
    u.ListMails = std::make_shared<UserInfo::MailList>();
    u.ListMaterials = std::make_shared<UserInfo::MaterialList>();
    u.ListOffers = std::make_shared<UserInfo::OfferList>();
    u.Progress = std::make_shared<ProgressData>();
    u.Display = std::make_shared<UserDisplay>();
    u.CustomData = std::make_shared<eng::Json>(eng::Json::object());
    u.WinStreak2 = std::make_shared<WinStreak2Data>();
    u.BattlePass = std::make_shared<BattlePassData>();
    // One reward is already pending, so the tests can see that appended ones follow it.
    u.Rewards->push_back(Gold(1));
    return u;
}

// One part of the record: how an answer carries it, and which object the record holds.
struct PartCase {
    const char* name;
    // Puts one fresh part into an otherwise empty answer.
    std::function<void(UserInfo&)> give;
    // Gives the bare address, so parts of different types can be compared in one loop.
    std::function<const void*(const UserInfo&)> held;
    // False means that the live record keeps its own object even when the answer brings one.
    bool takenOver;
};

const std::vector<PartCase>& Parts() {
    // Built once on the first call, so later calls return the same entries with the same name
    // pointers.
    static const std::vector<PartCase> parts{
        {"Gamer", [](UserInfo& u) { u.Gamer = std::make_shared<GamerData>(); },
         [](const UserInfo& u) -> const void* { return u.Gamer.get(); }, true},
        {"ListGTTGs", [](UserInfo& u) { u.ListGTTGs = std::make_shared<UserInfo::GTTGList>(); },
         [](const UserInfo& u) -> const void* { return u.ListGTTGs.get(); }, true},
        {"ListMails", [](UserInfo& u) { u.ListMails = std::make_shared<UserInfo::MailList>(); },
         [](const UserInfo& u) -> const void* { return u.ListMails.get(); }, true},
        {"ListMaterials", [](UserInfo& u) { u.ListMaterials = std::make_shared<UserInfo::MaterialList>(); },
         [](const UserInfo& u) -> const void* { return u.ListMaterials.get(); }, true},
        {"ListOffers", [](UserInfo& u) { u.ListOffers = std::make_shared<UserInfo::OfferList>(); },
         [](const UserInfo& u) -> const void* { return u.ListOffers.get(); }, true},
        {"Progress", [](UserInfo& u) { u.Progress = std::make_shared<ProgressData>(); },
         [](const UserInfo& u) -> const void* { return u.Progress.get(); }, true},
        {"CustomData", [](UserInfo& u) { u.CustomData = std::make_shared<eng::Json>(eng::Json::object()); },
         [](const UserInfo& u) -> const void* { return u.CustomData.get(); }, true},
        {"WinStreak2", [](UserInfo& u) { u.WinStreak2 = std::make_shared<WinStreak2Data>(); },
         [](const UserInfo& u) -> const void* { return u.WinStreak2.get(); }, true},
        {"BattlePass", [](UserInfo& u) { u.BattlePass = std::make_shared<BattlePassData>(); },
         [](const UserInfo& u) -> const void* { return u.BattlePass.get(); }, true},
        {"Display", [](UserInfo& u) { u.Display = std::make_shared<UserDisplay>(); },
         [](const UserInfo& u) -> const void* { return u.Display.get(); }, false},
    };
    return parts;
}

TEST(UserInfoMerge, AnAnswerWithOnePartTakesOverThatPartSharedAndKeepsTheOthers) {
    for (const PartCase& part : Parts()) {
        SCOPED_TRACE(part.name);
        UserInfo live = Live();
        UserInfo answer;
        part.give(answer);
        std::vector<const void*> before;
        // The addresses are taken before the merge, so a kept part is compared with what it was
        // and not with itself.
        for (const PartCase& p : Parts()) before.push_back(p.held(live));

        live.Update(&answer);

        // Each answer is checked against all ten parts, so a merge that also touched a
        // neighbouring part would show up.
        for (size_t i = 0; i < Parts().size(); ++i) {
            const PartCase& p = Parts()[i];
            // This compares the char pointers and not the letters; it works because both names
            // come from the one static table.
            const bool replaced = p.name == part.name && part.takenOver;
            EXPECT_EQ(p.held(live), replaced ? p.held(answer) : before[i]) << p.name;
        }
    }
}

TEST(UserInfoMerge, AGamerOnlyAnswerReplacesTheAccountAndKeepsTheEnergyList) {
    UserInfo live = Live();
    // Holding a reference keeps the old list alive, so a newly made list cannot land at the same
    // address and pass for it.
    auto energy = live.ListGTTGs;
    UserInfo answer;
    answer.Gamer = std::make_shared<GamerData>();
    answer.Gamer->Name = "server";
    live.Update(&answer);
    EXPECT_EQ(live.Gamer->Name, "server");
    answer.Gamer->Name = "changed later";
    EXPECT_EQ(live.Gamer->Name, "changed later");  // one part object, not a copy
    EXPECT_EQ(live.ListGTTGs, energy);
    EXPECT_EQ(live.ListGTTGs->front().Val, 3);
}

TEST(UserInfoMerge, PendingRewardsAreAppendedInOrder) {
    UserInfo live = Live();
    // Remembered to show that the merge appends to this list and does not swap in a new one.
    auto list = live.Rewards;
    UserInfo answer;
    answer.Rewards->push_back(Gold(2));
    answer.Rewards->push_back(Gold(3));
    live.Update(&answer);
    EXPECT_EQ(PendingGold(live), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(live.Rewards, list);  // the same list object, which the session points at

    // A fresh answer carries an empty list and not null; it must neither add to nor clear the live
    // rewards.
    UserInfo empty;
    live.Update(&empty);
    EXPECT_EQ(PendingGold(live), (std::vector<int64_t>{1, 2, 3}));
}

TEST(UserInfoMerge, ARecordMergedIntoItselfChangesNothing) {
    UserInfo live = Live();
    live.Rewards->push_back(Gold(2));
    const std::string before = eng::ToJsonText(live);
    auto gamer = live.Gamer;

    // Appending a list to itself would double it or disturb the loop over it, so the whole text is
    // compared before and after.
    live.Update(&live);
    EXPECT_EQ(eng::ToJsonText(live), before);
    EXPECT_EQ(live.Gamer, gamer);

    // The alias is another record holding the same list, so comparing the addresses of the two
    // records is not enough: the lists have to be compared too.
    UserInfo alias = live;  // a copy shares the pending list: merging it must not double it
    live.Update(&alias);
    EXPECT_EQ(PendingGold(live), (std::vector<int64_t>{1, 2}));
}

TEST(UserInfoMerge, GidIsTakenOnlyWhileTheLiveOneIsZero) {
    struct Case {
        int64_t live, answer, expected;
    };
    // The second row keeps 12 although the answer says 77, and the third shows that a 0 in the
    // answer does not erase a known GID.
    for (const Case c : {Case{0, 77, 77}, Case{12, 77, 12}, Case{12, 0, 12}, Case{0, 0, 0}}) {
        UserInfo live;
        live.GID = c.live;
        UserInfo answer;
        answer.GID = c.answer;
        live.Update(&answer);
        EXPECT_EQ(live.GID, c.expected) << c.live << " <- " << c.answer;
    }
}

TEST(UserInfoMerge, ServerTimeTickStaysAndANullAnswerDoesNothing) {
    UserInfo live = Live();
    const std::string before = eng::ToJsonText(live);
    live.Update(nullptr);
    EXPECT_EQ(eng::ToJsonText(live), before);

    // The answer has its own tick of 999, but the live record stays at 111.
    UserInfo answer;
    answer.ServerTimeTick = 999;
    live.Update(&answer);
    EXPECT_EQ(live.ServerTimeTick, 111);
}

TEST(UserInfoMerge, ALiveRecordReadWithNullRewardsGetsAListForAppendedOnes) {
    // An explicit null removes the empty list that a new record starts with, whereas a missing
    // member would have kept it.
    auto live = eng::FromJsonText<UserInfo>(R"({"Rewards":null})");
    ASSERT_TRUE(live);
    EXPECT_FALSE(live->Rewards);
    UserInfo answer;
    answer.Rewards->push_back(Gold(4));
    live->Update(&answer);
    ASSERT_TRUE(live->Rewards);
    EXPECT_EQ(PendingGold(*live), (std::vector<int64_t>{4}));
    // The live record must get a list of its own. Sharing the answer's list would make later
    // appends show up in both records.
    EXPECT_NE(live->Rewards, answer.Rewards);
}

}  // namespace
