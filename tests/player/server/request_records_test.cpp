/*
 * Pins the JSON of the requests sent to the game server and of the answers read from it.
 * UpdateGIDData fills a request's header from the current GameClient, the wall clock and the
 * ConfigManager language, so tests set these first, call it, and only then write the text.
 * Requests are checked for member order, with the shared header first. Answers are checked for
 * what happens to absent, unknown or unreadable members.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/wall_clock.hpp"
#include "engine/json/json.hpp"
#include "engine/scene/node.hpp"
#include "player/config/config_manager.hpp"
#include "player/server/requests.hpp"
#include "player/server/responses.hpp"
#include "player/server/server_vocabulary.hpp"
#include "player/session/game_client.hpp"
#include "player/session/player_state.hpp"
#include "testsupport/engine_fixture.hpp"

namespace {

using namespace Zembra::Networks::Data;

constexpr int64_t kNowTicks = 638'500'000'000'000'000;  // a tick value that a double cannot hold exactly

// Lists the top-level member names in the order they were written; nested objects count as one
// name. The text must be valid JSON, since the parse result is used without a check.
std::vector<std::string> MemberNames(const std::string& text) {
    std::vector<std::string> names;
    const eng::Json json = *eng::ParseJson(text);
    for (const auto& [name, value] : json.items()) names.push_back(name);
    return names;
}

// Puts the eight header names before a request's own, so each expectation spells out only what
// that request adds.
std::vector<std::string> HeaderThen(std::vector<std::string> own) {
    std::vector<std::string> names{"GID", "token", "rqTime", "ver", "configVer", "platform", "lang", "props"};
    names.insert(names.end(), own.begin(), own.end());
    return names;
}

// Fixes the time and language that the header copies, and resets the player state after each test
// because the session pointer and the language are static.
class RequestRecordsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        testsupport::EngineTest::SetUp();
        eng::WallClock::SetSource([] { return kNowTicks; });
        ConfigManager::language = "English";
        GameClient::InstallRecordHooks();
    }
    void TearDown() override {
        testsupport::EngineTest::TearDown();
        ResetPlayerState();
    }
    // Makes a session and points GameClient::Instance at it, which is where UpdateGIDData looks.
    // Each call creates a new node and replaces the earlier instance.
    GameClient* Session() {
        auto* client = eng::Node::Create("Session")->AddComponent<GameClient>();
        GameClient::Instance = client;
        return client;
    }
};

TEST_F(RequestRecordsTest, FirstLoginSendsTheHeaderFirstWithNoIdNoTokenAndNullConfigVersion) {
    Session();
    LoginRequest login;
    login.DeviceID = "device-1";
    login.UpdateGIDData();
    // A session that has not logged in yields id 0 and an empty token, but a null config version,
    // not an empty string. Props are null as well when no parts were asked for.
    EXPECT_EQ(eng::ToJsonText(login),
              R"({"GID":0,"token":"","rqTime":638500000000000000,"ver":104,"configVer":null,"platform":"android",)"
              R"("lang":"English","props":null,"LoginType":0,"DeviceID":"device-1","SocialID":"","Datas":[],)"
              R"("UInfo":null})");
}

TEST_F(RequestRecordsTest, HeaderComesFromTheSessionAndLeavesTheAskedParts) {
    GameClient* client = Session();
    client->GID = 640'000'000'000'000'077;
    client->AccessToken = "tok";
    client->ConfigVersion = "7";
    UpdateResourceRequest request;
    // Set before UpdateGIDData to show that the call fills the other header members and leaves the
    // requested parts alone.
    request.props = UserInfo::ALL_PROPS;
    request.UpdateGIDData();
    EXPECT_EQ(request.GID, 640'000'000'000'000'077);
    EXPECT_EQ(request.token, "tok");
    EXPECT_EQ(request.configVer, "7");
    EXPECT_EQ(request.rqTime, kNowTicks);
    EXPECT_EQ(request.props, UserInfo::ALL_PROPS);

    const std::string text = eng::ToJsonText(request);
    EXPECT_NE(text.find(R"("GID":640000000000000077,"token":"tok")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("props":["gamer","gttg","material","offers","mail","progress","rushracing",)"
                        R"("winstreak2","custom","battlepass"])"),
              std::string::npos)
        << text;

    GameClient::Instance = nullptr;  // without a session the header keeps what it had
    // Differs from the session's "tok", so the check below can tell an untouched token from one
    // copied again. The language still changes, because it comes from ConfigManager and not from
    // the session.
    request.token = "kept";
    ConfigManager::language = "French";
    request.UpdateGIDData();
    EXPECT_EQ(request.token, "kept");
    EXPECT_EQ(request.GID, 640'000'000'000'000'077);
    EXPECT_EQ(request.lang, "French");
    EXPECT_EQ(request.ver, 104);
}

// The records are default-built, so this also shows that null and empty members are written and
// not left out. The battle pass and win streak requests repeat the four members of
// UpdateResourceRequest before their own.
TEST_F(RequestRecordsTest, EveryRequestWritesTheHeaderThenItsFieldsInOrder) {
    EXPECT_EQ(MemberNames(eng::ToJsonText(LoginRequest())),
              HeaderThen({"LoginType", "DeviceID", "SocialID", "Datas", "UInfo"}));
    EXPECT_EQ(MemberNames(eng::ToJsonText(UpdateResourceRequest())),
              HeaderThen({"DeviceID", "SocialID", "Updates", "UInfo"}));
    EXPECT_EQ(MemberNames(eng::ToJsonText(BattlePassRequest())),
              HeaderThen({"DeviceID", "SocialID", "Updates", "UInfo", "itemIdx", "isPremium"}));
    EXPECT_EQ(MemberNames(eng::ToJsonText(ClaimWinstreak2Request())),
              HeaderThen({"DeviceID", "SocialID", "Updates", "UInfo", "claimLvl"}));
    EXPECT_EQ(MemberNames(eng::ToJsonText(GetUserInfoRequest())), HeaderThen({"Props"}));
    EXPECT_EQ(MemberNames(eng::ToJsonText(DoiTenRequest())), HeaderThen({"newName"}));
    EXPECT_EQ(MemberNames(eng::ToJsonText(ClaimCollectionRewardRequest())),
              HeaderThen({"CollectionName", "IsCollectionSpecial"}));
}

TEST_F(RequestRecordsTest, BodiesCarryTheRecordAndThePendingLogs) {
    BattlePassRequest claim;
    claim.itemIdx = 3;
    claim.isPremium = true;
    claim.UInfo = std::make_shared<UserInfo>();
    claim.UInfo->GID = 9;
    UpdateResourceLog log;
    log.ID = "L1";
    log.Name = "Gold";
    // A negative amount, to show that the sign survives in the log entry.
    log.Num = -50;
    log.Time = eng::DateTime(2024, 1, 2, 3, 4, 5);
    claim.Updates = {log};
    const std::string text = eng::ToJsonText(claim);
    EXPECT_NE(text.find(R"("Updates":[{"ID":"L1","Name":"Gold","GID":0,"Time":"01/02/2024 03:04:05","Num":-50,)"
                        R"("Desc":""}],"UInfo":{"ALL_PROPS":)"),
              std::string::npos)
        << text;
    // The members the claim adds come last, after the inherited log list and user record.
    EXPECT_TRUE(text.ends_with(R"("itemIdx":3,"isPremium":true})")) << text;

    auto back = eng::FromJsonText<BattlePassRequest>(text);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->UInfo);
    EXPECT_EQ(back->UInfo->GID, 9);
    // Comparing the whole text again covers the log entry and every member of the user record, not
    // just the id checked above.
    EXPECT_EQ(eng::ToJsonText(*back), text);
}

TEST_F(RequestRecordsTest, AnswersWithoutAnErrorCodeAreOkAndCodesTravelAsIntegers) {
    auto empty = eng::FromJsonText<LoginResponse>("{}");
    // An empty object is a valid answer: the code stays OK and the user record stays null.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->ErrorCode, ERROR_CODE::OK);
    EXPECT_FALSE(empty->UInfo);
    EXPECT_EQ(eng::ToJsonText(*empty), R"({"ErrorMessage":"","ErrorCode":0,"UInfo":null,"Token":"","BattleID":""})");

    // A number without a name in the enum is kept as it is, so 7 stays 7 and does not turn into
    // OK. A code of the wrong type does not make the whole answer fail; only that member keeps its
    // default.
    const struct {
        const char* text;
        ERROR_CODE code;
    } cases[] = {
        {R"({"ErrorCode":2,"ErrorMessage":"[LOCAL]INVALID_ACCESS_TOKEN"})", ERROR_CODE::INVALIDATE_ACCESS_TOKEN},
        {R"({"ErrorCode":13})", ERROR_CODE::INVALID_SIGNATURE},
        {R"({"ErrorCode":7})", static_cast<ERROR_CODE>(7)},  // a code the client does not know
        {R"({"ErrorCode":"x"})", ERROR_CODE::OK},             // unreadable: the default stays
    };
    for (const auto& k : cases) {
        auto answer = eng::FromJsonText<UpdateResourceResponse>(k.text);
        ASSERT_TRUE(answer) << k.text;
        EXPECT_EQ(answer->ErrorCode, k.code) << k.text;
    }
}

TEST_F(RequestRecordsTest, AnswersCarryTheRecordAndTheirExtras) {
    auto login = eng::FromJsonText<LoginResponse>(
        R"({"ErrorCode":0,"UInfo":{"GID":77,"ServerTimeTick":638500000000000001,"Gamer":{"GID":77,"Token":"t-1"}},)"
        R"("Token":"ignored"})");
    ASSERT_TRUE(login && login->UInfo && login->UInfo->Gamer);
    // The final 1 would be lost in a double, whose neighbours are 128 apart at this size, so the
    // ticks must be read as an integer.
    EXPECT_EQ(login->UInfo->ServerTimeTick, 638'500'000'000'000'001);
    // The player's token is the one inside the Gamer record; the token at the top level of the
    // answer does not replace it.
    EXPECT_EQ(login->UInfo->Gamer->Token, "t-1");

    auto pass = eng::FromJsonText<BattlePassResponse>(
        R"({"Rewards":{"Gold":100,"Chests":[{"Name":"C","Gem":1}],"Source":"BattlePass"}})");
    ASSERT_TRUE(pass && pass->Rewards);
    EXPECT_EQ(pass->Rewards->GetTotalCoin(), 1.0);
    EXPECT_EQ(pass->Rewards->Source, "BattlePass");
    // An answer without rewards writes null for them, not an empty object.
    EXPECT_EQ(eng::ToJsonText(BattlePassResponse()), R"({"ErrorMessage":"","ErrorCode":0,"UInfo":null,"Rewards":null})");

    auto sync = eng::FromJsonText<UpdateResourceResponse>(R"({"updatedLogs":["L1","L2"]})");
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->updatedLogs, (std::vector<std::string>{"L1", "L2"}));
    EXPECT_EQ(eng::FromJsonText<SpinLuckyWheelResponse>(R"({"rewardIdx":4})")->rewardIdx, 4);
}

TEST_F(RequestRecordsTest, VocabularyRecordsRoundTrip) {
    const std::string pack =
        R"({"ErrorMessage":"","ErrorCode":0,"UInfo":null,"CardRewards":["a"],"cardNew":[1],"cardDuplicate":[],)"
        R"("Rewards":{"Gold":5}})";
    EXPECT_EQ(eng::ToJsonText(*eng::FromJsonText<OpenCardPackResponse>(pack)), pack);
    // The key k2 stands before k1 so that the round trip also proves that the map keeps the
    // written order instead of sorting its keys.
    const std::string chest =
        R"({"freeHour":4,"unlockKey":{"k2":2,"k1":1},"NumPseudoRandom":3,"dropNames":["x"],"dropRates":[100]})";
    EXPECT_EQ(eng::ToJsonText(*eng::FromJsonText<ChestConfig>(chest)), chest);
    // This answer has no user record after the error pair, whereas RewardResponse below does.
    EXPECT_EQ(MemberNames(eng::ToJsonText(AssetBundleConfigResponse())),
              (std::vector<std::string>{"ErrorMessage", "ErrorCode", "data", "version", "submitVer",
                                        "blockchainNetworkType"}));
    EXPECT_EQ(MemberNames(eng::ToJsonText(RewardResponse())),
              (std::vector<std::string>{"ErrorMessage", "ErrorCode", "UInfo", "newIDs", "gold", "coin"}));
}

}  // namespace
