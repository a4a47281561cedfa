// The session's identity and merges: life cycle, server-time offset, GID and token rules, the
// end of a login attempt (online and offline), the sync test and the broadcast.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "session_fixture.hpp"

namespace {

using sessiontest::kProfile;
using sessiontest::kSecond;
using sessiontest::kStartTicks;
using Zembra::Networks::Data::LoginResponse;
using Zembra::Networks::Data::UpdateResourceResponse;

// Drives a live session through merges and login answers and checks the state each step leaves
// behind. Tests build a record with ServerRecord, pass it to UpdateUserInfo, to
// OnUpdateFailedLogin or, wrapped by Answer, to OnLoginFinished, and then read GID, AccessToken,
// ServerTimeDiffTick, UInfo and the pending logs. The local clock is the fixture's `now`, moved by
// hand, so results that depend on time are exact. Order matters inside a test, because a merge
// starts from the identity and token the previous one left.
constexpr int64_t kMinute = eng::TimeSpan::TicksPerMinute;

class GameClientLoginTest : public sessiontest::SessionTest {
protected:
    // A server record with GID `gid`, the producer's clock `tick` and, with `token`, an account part.
    static std::shared_ptr<UserInfo> ServerRecord(int64_t gid, int64_t tick, const char* token) {
        auto record = std::make_shared<UserInfo>();
        record->GID = gid;
        record->ServerTimeTick = tick;
        // A null token leaves Gamer unset. That is a different input from an account part whose
        // token is empty, and several tests depend on it.
        if (token) {
            record->Gamer = std::make_shared<GamerData>();
            record->Gamer->GID = gid;
            record->Gamer->Token = token;
        }
        return record;
    }
    // The answer shares the caller's record instead of copying it.
    static LoginResponse Answer(std::shared_ptr<UserInfo> record) {
        LoginResponse answer;
        answer.UInfo = std::move(record);
        return answer;
    }
    // Only the ID is filled in, since the tests tell entries apart by it; the other fields keep
    // their defaults.
    static UpdateResourceLog Log(const std::string& id) {
        UpdateResourceLog log;
        log.ID = id;
        return log;
    }
};

TEST_F(GameClientLoginTest, WakeSetsTheIdentityAndASecondSessionDestroysItself) {
    // Both values differ from the 60 and 0 expected below, so those checks can pass only if the
    // session itself changed them.
    eng::Application::SetTargetFrameRate(30);
    eng::Application::SetVSyncCount(1);
    GameClient* client = Session();
    EXPECT_EQ(GameClient::Instance.Get(), client);
    EXPECT_EQ(client->DeviceID, kProfile);
    EXPECT_EQ(client->Platform, "android");
    EXPECT_EQ(client->ProfileID(), kProfile);
    EXPECT_FALSE(eng::Input::MultiTouchEnabled());
    EXPECT_TRUE(client->GetNode()->IsPersistent());
    ASSERT_NE(client->UInfo, nullptr);  // enabled: an empty record
    EXPECT_EQ(client->UInfo->Gamer, nullptr);
    // The identity must be ready as soon as the component exists, whereas the frame rate and VSync
    // are checked only after one frame.
    Step();
    EXPECT_EQ(eng::Application::TargetFrameRate(), 60);
    EXPECT_EQ(eng::Application::VSyncCount(), 0);

    // A handle is used so that the test can still ask about the component after it is destroyed.
    // Until the next frame the duplicate exists and can be read, but Instance must already ignore
    // it.
    eng::Handle<GameClient> second = eng::Node::Create("Session2")->AddComponent<GameClient>();
    EXPECT_EQ(GameClient::Instance.Get(), client);
    EXPECT_EQ(second->UInfo, nullptr);  // it never enabled
    Step();
    EXPECT_TRUE(second.IsAbsent());
    EXPECT_EQ(GameClient::Instance.Get(), client);
}

TEST_F(GameClientLoginTest, RequestLayerOnTheSameObjectIsFound) {
    eng::Node* node = eng::Node::Create("Server");
    // The node stays inactive until both components are attached, so the session looks for its
    // layer on a complete object.
    node->SetActive(false);
    ServerLayer* layer = node->AddComponent<ServerLayer>();
    GameClient* client = node->AddComponent<GameClient>();
    node->SetActive(true);
    EXPECT_EQ(client->srvLayer.Get(), layer);
}

TEST_F(GameClientLoginTest, ServerTimeOffsetComesOnlyFromAKnownServerClock) {
    GameClient* client = Session();
    client->LoadUserInfoFromPref(kProfile);
    EXPECT_EQ(client->ServerTimeDiffTick, 0);  // a local record carries the local clock

    // The offset is the record's clock minus the local one: kStartTicks + 10 min against
    // kStartTicks gives 10 minutes.
    client->UpdateUserInfo(ServerRecord(0, kStartTicks + 10 * kMinute, nullptr), true, false);
    EXPECT_EQ(client->ServerTime().Ticks(), kStartTicks + 10 * kMinute);
    // The offset is added to the current local time, so one more local minute moves the server
    // time from +10 to +11 minutes.
    now += kMinute;
    EXPECT_EQ(client->ServerTime().Ticks(), kStartTicks + 11 * kMinute);
    // GetServerTime applies the same offset to the time it is given, so the minute that has passed
    // does not count here.
    EXPECT_EQ(client->GetServerTime(eng::DateTime(kStartTicks)).Ticks(), kStartTicks + 10 * kMinute);

    client->UpdateUserInfo(ServerRecord(0, 0, nullptr), true, false);  // no clock: the offset stays
    EXPECT_EQ(client->ServerTimeDiffTick, 10 * kMinute);
    // This record's text has no clock field at all. It must count as unknown, just like the
    // explicit 0 above, and leave the 10 minutes alone.
    auto parsed = std::make_shared<UserInfo>(*eng::FromJsonText<UserInfo>(R"({"GID":3})"));
    client->UpdateUserInfo(parsed, true, false);
    EXPECT_EQ(client->ServerTimeDiffTick, 10 * kMinute);
    EXPECT_EQ(client->LastTimeUpdateInfo.Ticks(), now);  // still a server merge
}

TEST_F(GameClientLoginTest, SyncHoldsForThreeMinutesAfterAServerMergeWithoutPendingLogs) {
    GameClient* client = Session();
    EXPECT_FALSE(client->IsUserInfoSync());
    client->UpdateUserInfo(ServerRecord(5, now, "t"), true, false);
    // Exactly three minutes is still in sync: the limit is inclusive, and the extra second added
    // below is what ends it.
    now += 3 * kMinute;
    EXPECT_TRUE(client->IsUserInfoSync());
    // A single pending entry breaks the sync although the time is still in range. The list is
    // cleared again before the time limit is tested on its own.
    client->UpdatesResourceLog.push_back(Log("L1"));
    EXPECT_FALSE(client->IsUserInfoSync());
    client->UpdatesResourceLog.clear();
    now += kSecond;
    EXPECT_FALSE(client->IsUserInfoSync());
    client->UpdateUserInfo(ServerRecord(5, now, "t"), false, false);  // a local merge is no sync
    EXPECT_FALSE(client->IsUserInfoSync());
}

TEST_F(GameClientLoginTest, GidAndTokenRulesOfAMerge) {
    GameClient* client = Session();
    client->UpdateUserInfo(ServerRecord(0, now, "tok-0"), true, false);  // no GID yet: no token either
    EXPECT_EQ(client->AccessToken, "");
    // Set by hand so that the next, local merge has an identity to keep. That merge drops the
    // record's 77 but takes its token, because the session now has a GID.
    client->UInfo->GID = 12;
    client->UpdateUserInfo(ServerRecord(77, now, "tok-12"), false, false);  // a local record keeps the GID
    EXPECT_EQ(client->UInfo->GID, 12);
    EXPECT_EQ(client->GID, 12);
    EXPECT_EQ(client->AccessToken, "tok-12");

    // The same GID 77 as before, now flagged as coming from the server, replaces 12.
    client->UpdateUserInfo(ServerRecord(77, now, "tok-77"), true, false);
    EXPECT_EQ(client->UInfo->GID, 77);
    EXPECT_EQ(client->GID, 77);
    EXPECT_EQ(client->AccessToken, "tok-77");

    // A failed login may come without any answer, so null has to be accepted.
    client->OnUpdateFailedLogin(nullptr);
    UpdateResourceResponse failed;
    failed.UInfo = ServerRecord(78, now, "tok-78");
    client->OnUpdateFailedLogin(&failed);  // adopted without merging
    EXPECT_EQ(client->AccessToken, "tok-78");
    EXPECT_EQ(client->GID, 78);
    // The record still holds the old token, so after this path AccessToken can be newer than the
    // one in UInfo.
    EXPECT_EQ(client->UInfo->Gamer->Token, "tok-77");
}

TEST_F(GameClientLoginTest, AnAnswerWithoutAnAccountPartKeepsTheTokenOnEveryPath) {
    GameClient* client = Session();
    client->UpdateUserInfo(ServerRecord(40, now, "tok-a"), true, false);
    // Makes the session's token differ from the record's. With equal tokens, a path that copied
    // tok-a back from the record would go unnoticed.
    UpdateResourceResponse failed;
    failed.UInfo = ServerRecord(40, now, "tok-b");
    client->OnUpdateFailedLogin(&failed);  // the session now holds a newer token than the record
    ASSERT_EQ(client->AccessToken, "tok-b");

    client->UpdateUserInfo(ServerRecord(40, now, nullptr), true, false);
    EXPECT_EQ(client->AccessToken, "tok-b");
    failed.UInfo = ServerRecord(40, now, nullptr);
    client->OnUpdateFailedLogin(&failed);
    EXPECT_EQ(client->AccessToken, "tok-b");
    const LoginResponse answer = Answer(ServerRecord(40, now, nullptr));
    client->OnLoginFinished(&answer);
    EXPECT_EQ(client->AccessToken, "tok-b");
    EXPECT_EQ(client->GID, 40);
}

TEST_F(GameClientLoginTest, LoginAfterAnOfflineStartSavesLogsUnderTheOldGidAndReloadsUnderTheNew) {
    GameClient* client = Session();
    client->OnLoginFinished(nullptr);  // offline: the saved (here the default) record
    EXPECT_TRUE(client->IsLogon);
    EXPECT_EQ(client->GID, 0);
    ASSERT_NE(client->UInfo->Gamer, nullptr);
    client->UpdatesResourceLog = {Log("offline-1")};
    // Log keys join the GID and the profile id, so this entry waits under account 55, apart from
    // the offline entries of GID 0.
    eng::Prefs::SetString("ULog_55_device-1", eng::ToJsonText(std::vector<UpdateResourceLog>{Log("kept-55")}));

    const LoginResponse answer = Answer(ServerRecord(55, now, "tok-55"));
    client->OnLoginFinished(&answer);
    EXPECT_EQ(client->GID, 55);
    EXPECT_EQ(client->UInfo->GID, 55);
    EXPECT_EQ(client->AccessToken, "tok-55");
    // One entry means the list was replaced, not extended: offline-1 must not pass to account 55.
    ASSERT_EQ(client->UpdatesResourceLog.size(), 1u);
    EXPECT_EQ(client->UpdatesResourceLog[0].ID, "kept-55");
    // The offline entry is not lost. It has to be written while the session's GID is still 0,
    // before 55 takes over, or it would land under the wrong key.
    EXPECT_NE(eng::Prefs::GetString("ULog_0_device-1").find("offline-1"), std::string::npos);
}

TEST_F(GameClientLoginTest, OfflineStartLoadsTheSavedRecordWithItsToken) {
    GameClient* client = Session();
    // A full default record is needed, because saving skips a record without an account part.
    client->UInfo = std::make_shared<UserInfo>(UserInfoUtils::GenerateDefaultUserInfo(kProfile));
    client->UInfo->GID = 31;
    client->UInfo->Gamer->GID = 31;
    client->UInfo->Gamer->Token = "tok-31";
    client->SaveUserInfo();

    client->UInfo = std::make_shared<UserInfo>();  // as after enabling: no account part
    // GID and token are wiped as well, so the values checked below can come only from the save.
    client->GID = 0;
    client->AccessToken.clear();
    client->OnLoginFinished(nullptr);
    EXPECT_EQ(client->GID, 31);
    EXPECT_EQ(client->AccessToken, "tok-31");
    EXPECT_EQ(client->UInfo->Gamer->Token, "tok-31");

    client->UInfo->Gamer->Token = "tok-live";  // a live record with an account part is kept
    client->OnLoginFinished(nullptr);
    // The save still holds tok-31, so this token shows that the record was not loaded again.
    EXPECT_EQ(client->AccessToken, "tok-live");
}

TEST_F(GameClientLoginTest, MergeSharesThePartsAndPointsThePendingListAtTheRecord) {
    GameClient* client = Session();
    client->LoadUserInfoFromPref(kProfile);
    // Keeps the pointer itself, so the check below can tell the kept list from a new one with
    // equal content.
    const auto energy = client->UInfo->ListGTTGs;
    auto answer = ServerRecord(8, now, "tok");
    answer->Rewards->push_back(GeneralReward(CardReward{{"Gold", 5}}));
    answer->Rewards->push_back(GeneralReward(CardReward{{"Gold", 6}}));
    client->UpdateUserInfo(answer, true, false);
    // Pointers are compared: the record and the answer hold the same account object, so a later
    // change through one shows in the other.
    EXPECT_EQ(client->UInfo->Gamer, answer->Gamer);
    EXPECT_EQ(client->UInfo->ListGTTGs, energy);  // absent in the answer: kept
    // Both names must lead to one list, or a reward taken through listRewards would stay in the
    // record and be saved again.
    EXPECT_EQ(client->listRewards, client->UInfo->Rewards);
    ASSERT_EQ(client->listRewards->size(), 2u);
    EXPECT_EQ(client->listRewards->back().GetGold(), 6);
}

TEST_F(GameClientLoginTest, BroadcastRunsLastRegisteredFirstAndTakesARewardOnlyOnHomeOrPlay) {
    GameClient* client = Session();
    client->LoadUserInfoFromPref(kProfile);
    client->UInfo->Rewards->push_back(GeneralReward(CardReward{{"Gold", 1}}));
    Observer("A");
    Observer("B");
    // Drops whatever loading and registering wrote, leaving only the broadcasts below.
    j.clear();
    for (ScreenType screen : {ScreenType::ScreenLoading, ScreenType::ScreenLogin}) {
        GameScreenManager::CurrentScreenType = screen;
        client->OnUpdateUserInfo(true);
    }
    EXPECT_EQ(j, (testsupport::Journal{"B:sync", "A:sync", "B:sync", "A:sync"}));
    // Two broadcasts on these screens left the reward in place; on the play screen a single one
    // takes it.
    EXPECT_EQ(client->listRewards->size(), 1u);
    GameScreenManager::CurrentScreenType = ScreenType::ScreenPlay;
    client->OnUpdateUserInfo(false);
    EXPECT_TRUE(client->listRewards->empty());
}

TEST_F(GameClientLoginTest, DisplayVersionCarriesThePackageVersionCode) {
    // Only the b321 part follows from this call; the expected v1.0.4 has to be edited when the
    // game's version changes.
    eng::Application::SetVersionCode(321);
    EXPECT_EQ(GameClient::GetDisplayVersionString(), "v1.0.4.b321");
}

}  // namespace
