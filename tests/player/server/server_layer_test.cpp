// The request layer against the loopback game server: login (first, returning, offline, late),
// the error-code table, the busy flag, the body forms, the base URL and the battle pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/application.hpp"
#include "server_fixture.hpp"

namespace {

using namespace servertest;
using namespace Zembra::Networks::Data;
using Zembra::GUI::PopupConfirm;
using Zembra::GUI::PopupMessage;

// The usual course of a test is to queue an answer on `peer`, send a request through `layer`, and
// step the loop with StepUntil until the callback has run. Queued answers are spent on requests in
// order, so one queued before LogIn goes to the login itself. Tests that use `layer` call Server()
// first, directly or through LogIn.
class ServerLayerTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        ConfigManager::OtherConfig.DefaultAvatar = {"ava_1"};
        ConfigManager::OtherConfig.DefaultFrame = {"fra_1"};
        // The region part of the culture ends up in the new player's record: "fr-FR" gives the
        // "FR" that the first-login test expects in Display.NA.
        eng::Application::SetCultureName("fr-FR");
    }
    void TearDown() override {
        // The culture is set through a static call and would outlast the test, so it is reset here
        // before the base fixture is taken down.
        eng::Application::SetCultureName("");
        ServerTest::TearDown();
    }

    /// Logs in and steps until the answer (not the watchdog) called back.
    void LogIn() {
        Server();
        bool answered = false;
        layer->LoginDevice(sessiontest::kProfile, true, [&answered](bool) { answered = true; });
        // ASSERT_ macros return from the enclosing function and so compile only where that
        // function returns void. Sync returns a value and has to use EXPECT_ instead.
        ASSERT_TRUE(StepUntil([&] { return answered; }));
        // Drops what the login itself journalled, so that later counts such as Count("save") cover
        // only the request under test.
        j.clear();
    }
    /// The record body of the last request.
    eng::Json LastBody() { return peer->Requests().back().record; }
    /// Closes every popup and lets the hide delays pass.
    void ClearPopups() {
        GamePopupManager::CloseAll();
        // 600 steps stand for 10 s elsewhere in these tests, so 120 steps give the popups about 2
        // s to finish hiding.
        Steps(120);
        // With both instances forgotten, a popup found afterwards must have been opened by the
        // next request and cannot be a leftover of the previous one.
        PopupMessage::Instance = nullptr;
        PopupConfirm::Instance = nullptr;
    }
    /// A resource sync answered by `step`; returns what it reported.
    std::optional<bool> Sync(gameserver::Step step) {
        // The answer is queued before the request goes out, so the peer already has it when the
        // request arrives.
        peer->Enqueue(std::move(step));
        // Stays empty until the callback runs, which lets callers tell "reported false" from
        // "never reported".
        std::optional<bool> result;
        layer->RequestUpdateResource([&](bool ok) { result = ok; }, true, false);
        EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
        return result;
    }

    // Kept as a member because the login callback can run a second time, from the watchdog, long
    // after the first wait in the test has ended.
    testsupport::Journal calls;  // what a login reported, in order
};

TEST_F(ServerLayerTest, AFirstLoginSendsTheNewRecordAndAdoptsTheServersIdentity) {
    Server();
    layer->LoginDevice(sessiontest::kProfile, true, [this](bool ok) { calls.push_back(ok ? "true" : "false"); });
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, testsupport::Journal{"true"});

    // Index 0 is the login, the first request the peer receives. It is copied, so the checks below
    // do not depend on the peer's own list.
    const gameserver::Received request = peer->Requests().at(0);
    EXPECT_EQ(request.name, "RequestLogin");
    const eng::Json& body = request.record;
    EXPECT_EQ(body["GID"], 0);
    EXPECT_EQ(body["token"], "");
    EXPECT_TRUE(body["configVer"].is_null());
    EXPECT_EQ(body["ver"], 104);
    EXPECT_EQ(body["props"], eng::Json(UserInfo::ALL_PROPS));
    EXPECT_EQ(body["LoginType"], 0);
    EXPECT_EQ(body["DeviceID"], sessiontest::kProfile);
    const eng::Json& record = body["UInfo"];
    EXPECT_EQ(record["Display"]["NA"], "FR");
    EXPECT_EQ(record["Display"]["Ava"], "ava_1");
    EXPECT_EQ(record["Display"]["Fra"], "fra_1");
    EXPECT_TRUE(record["ListMails"].is_null());
    EXPECT_TRUE(record["ListOffers"].is_null());

    // From here on the checks look at what the answer changed: the request went out with GID 0,
    // and the session and its record now both hold the 1001 that the server assigned.
    GameClient* client = Server();
    EXPECT_TRUE(client->IsLogon);
    EXPECT_EQ(client->GID, 1001);
    EXPECT_EQ(client->AccessToken, "token-1001");
    EXPECT_EQ(client->UInfo->GID, 1001);
    // The offset is server clock minus local clock, both in ticks, so adding it to local time
    // gives server time.
    EXPECT_EQ(client->ServerTimeDiffTick, peer->serverTicks - now);
    const eng::Json stored = eng::Json::parse(eng::Prefs::GetString("LoginDatas"));
    // Passes when "UInfo" is missing as well as when it is null; only a stored login that carries
    // a whole record fails.
    EXPECT_FALSE(stored.contains("UInfo") && !stored["UInfo"].is_null());
    EXPECT_EQ(eng::Prefs::GetInt("LoginType", -1), 0);

    // Saving splits the session: the token goes to the credential store under the profile's key,
    // while no text in the prefs may contain it.
    client->SaveUserInfo();
    EXPECT_EQ(credentials->Get(sessiontest::kProfile), "token-1001");
    EXPECT_FALSE(prefs->AnyTextContains("token-1001")) << "the token is never stored in the clear";

    Steps(600);  // the watchdog's 10 s of real time
    // The watchdog reports false even though the login had already succeeded, so a login callback
    // has to cope with being called twice.
    EXPECT_EQ(calls, (testsupport::Journal{"true", "false"}));
}

TEST_F(ServerLayerTest, AReturningLoginSendsTheSavedRecordWithItsStoredToken) {
    UserInfo saved;
    saved.GID = 1001;
    saved.Gamer = std::make_shared<GamerData>();
    saved.Gamer->GID = 1001;
    // The saved record has no token in it. The login has to join it with the one from the
    // credential store, which is why both are seeded before LogIn and why the request is expected
    // to carry the token under UInfo.Gamer.
    eng::Prefs::SetString(sessiontest::kRecordKey, eng::ToJsonText(saved));
    credentials->Put(sessiontest::kProfile, "token-1001");
    LogIn();
    const eng::Json record = peer->Requests().at(0).record["UInfo"];
    EXPECT_EQ(record["GID"], 1001);
    EXPECT_EQ(record["Gamer"]["Token"], "token-1001");
    EXPECT_EQ(Server()->GID, 1001);
    EXPECT_EQ(Server()->AccessToken, "token-1001");
}

TEST_F(ServerLayerTest, WithoutAServerTheLoginStartsOfflineAndTheWatchdogCallsAgain) {
    // "en" has no region part, so the country falls back to "World", where the fixture's "fr-FR"
    // would have given "FR".
    eng::Application::SetCultureName("en");
    // Closed before the login is sent, so the request fails and the session has to start from a
    // local record.
    peer->Close();
    Server();
    layer->LoginDevice(sessiontest::kProfile, true, [this](bool ok) { calls.push_back(ok ? "true" : "false"); });
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, testsupport::Journal{"false"});
    EXPECT_TRUE(Server()->IsLogon);
    ASSERT_NE(Server()->UInfo->Display, nullptr);
    EXPECT_EQ(Server()->UInfo->Display->NA, "World");
    EXPECT_EQ(Material("Gold"), 100);  // the default record
    Steps(600);
    // The first false comes from the failed request, the second from the watchdog; neither call
    // suppresses the other.
    EXPECT_EQ(calls, (testsupport::Journal{"false", "false"}));
}

TEST_F(ServerLayerTest, AnAnswerAfterTheWatchdogIsStillMerged) {
    // The order of the two calls is forced by the numbers: the watchdog fires after 50 ms and
    // reports false, the answer comes after 300 ms and reports true. The override is set before
    // the login starts its watchdog.
    GameServerSettings::Override("LoginWatchdogSeconds", "0.05");
    peer->Enqueue(gameserver::Late(std::chrono::milliseconds(300)));
    Server();
    layer->LoginDevice(sessiontest::kProfile, true, [this](bool ok) { calls.push_back(ok ? "true" : "false"); });
    ASSERT_TRUE(StepUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (testsupport::Journal{"false", "true"}));
    EXPECT_EQ(Server()->GID, 1001);
}

TEST_F(ServerLayerTest, AnswerRecordsWithoutAccountPartOrClockKeepTokenAndOffset) {
    // Queued before LogIn, so it answers the login. Without a server time the offset stays 0, but
    // the token still arrives with the account part.
    peer->Enqueue(gameserver::RecordWithout("ServerTimeTick"));
    LogIn();
    EXPECT_EQ(Server()->ServerTimeDiffTick, 0);
    EXPECT_EQ(Server()->AccessToken, "token-1001");

    // The reverse case: this answer has a clock but no account part, so the offset is updated and
    // the token from the login must survive the merge.
    EXPECT_EQ(Sync(gameserver::RecordWithout("Gamer")), true);
    EXPECT_EQ(Server()->AccessToken, "token-1001");
    EXPECT_EQ(Server()->ServerTimeDiffTick, peer->serverTicks - now);
}

TEST_F(ServerLayerTest, EveryErrorCodeIsHandledAsTheTableSays) {
    LogIn();
    // One row per answer: `accepted` says whether the record in it is merged, `toast` and
    // `confirm` are the texts expected in the passing message and in the dialog.
    struct Case {
        int code;
        std::string message;
        bool accepted;
        std::string toast;
        std::string confirm;
    };
    // Codes 0, 10 to 13 and the unlisted 77 are accepted, so an unknown code counts as success.
    // Codes 1, 3 and 9 can show a toast, and a "[LOCAL]" prefix makes the rest of the message a
    // key to a translated text. Codes 2, 4, 5 and 6 open the dialog; 4 shows the server's own
    // message, while 6 shows a fixed text and not the address it was sent.
    const std::vector<Case> cases = {
        {0, "", true, "", ""},
        {1, "boom", false, "boom", ""},
        {1, "", false, "Something went wrong", ""},
        {2, "", false, "", "Session expired"},
        {3, "[LOCAL]shop_closed", false, "The shop is closed", ""},
        {3, "", false, "", ""},
        {4, "Bye", false, "", "Bye"},
        {5, "", false, "", "The game data changed"},
        {6, "https://store.example.test/new", false, "", "A new version is out"},
        {9, "bad request", false, "bad request", ""},
        {10, "", true, "", ""},
        {11, "", true, "", ""},
        {12, "", true, "", ""},
        {13, "", true, "", ""},
        {77, "", true, "", ""},
    };
    for (const Case& c : cases) {
        ClearPopups();
        // The offset serves as the marker for a merge: it starts at 0 and only an accepted answer
        // writes it again.
        Server()->ServerTimeDiffTick = 0;
        // The peer's clock moves on an hour per case, so each merged answer brings a time of its
        // own.
        peer->serverTicks += eng::TimeSpan::TicksPerHour;
        EXPECT_EQ(Sync(gameserver::ErrorCode(c.code, c.message)), true) << c.code << ": a sync reports any answer";
        EXPECT_EQ(Server()->ServerTimeDiffTick != 0, c.accepted) << c.code << ": merged only when accepted";
        EXPECT_EQ(Toast(), c.toast) << c.code;
        // GetLive gives null when no dialog is open, which the check below turns into an empty
        // text.
        PopupConfirm* confirm = PopupConfirm::Instance.GetLive();
        EXPECT_EQ(confirm ? confirm->lblContent->GetText() : "", c.confirm) << c.code;
        // The flag must be free after rejected answers too, or the next case's sync would be
        // refused without being sent.
        EXPECT_FALSE(layer->isUpdatingResource);
    }
    // Code 2's button restarts the game.
    ClearPopups();
    Sync(gameserver::ErrorCode(2));
    ASSERT_TRUE(PopupConfirm::Instance.Live());
    EXPECT_EQ(PopupConfirm::Instance->titleText->GetText(), "Notice");
    // Without a cancel button the restart is the only way on from this dialog.
    EXPECT_FALSE(PopupConfirm::Instance->btnCancel->GetNode()->ActiveSelf());
    PopupConfirm::Instance->OnYesClick();
    // The press is checked by its trace, one running routine on the session, and the restart is
    // not played to its end.
    EXPECT_EQ(Server()->RunningRoutineCount(), 1);
}

TEST_F(ServerLayerTest, AnswersThatCarryNoRecordAreRejectedAndStillReported) {
    LogIn();
    // Neither answer has a record to merge: one has empty data, the other a bare JSON string. The
    // sync still reports true, so that value means "answered" and not "merged".
    for (gameserver::Step step : {gameserver::RawBody(R"({"er":"","data":""})"), gameserver::Answer(eng::Json("oops"))}) {
        Server()->ServerTimeDiffTick = 0;
        EXPECT_EQ(Sync(step), true);
        EXPECT_EQ(Server()->ServerTimeDiffTick, 0);
    }
}

TEST_F(ServerLayerTest, AResourceSyncSendsACopyWithTheLiveProfileAndThePendingLogs) {
    LogIn();
    UserInfo* live = Record();
    live->Display->Name = "Alice";
    // A list in the live record that must not travel: it is null in the request body, yet the live
    // record still has one after the sync.
    live->ListMails = std::make_shared<UserInfo::MailList>(1);
    Server()->UpdatesResourceLog.resize(2);
    EXPECT_EQ(Sync(gameserver::Standard()), true);
    const eng::Json body = LastBody();
    EXPECT_EQ(body["UInfo"]["Display"]["Name"], "Alice");
    EXPECT_TRUE(body["UInfo"]["ListMails"].is_null());
    EXPECT_EQ(body["Updates"].size(), 2u);
    EXPECT_EQ(body["props"], eng::Json(UserInfo::ALL_PROPS));
    EXPECT_EQ(body["DeviceID"], sessiontest::kProfile);
    // The two pending log entries went out as "Updates" and are dropped afterwards, so the next
    // sync does not send them again.
    EXPECT_TRUE(Server()->UpdatesResourceLog.empty());
    ASSERT_NE(Record()->ListMails, nullptr);
}

TEST_F(ServerLayerTest, RequestsWithoutASessionTokenUseTheRecordsToken) {
    LogIn();
    // Only the session's copy of the token is cleared. The record still holds its own, and the
    // sync falls back on that.
    Server()->AccessToken.clear();
    EXPECT_EQ(Sync(gameserver::Standard()), true);
    EXPECT_EQ(LastBody()["token"], "token-1001");
    Server()->AccessToken.clear();  // the merge took it back from the answer
    layer->LoginDevice(sessiontest::kProfile, true, nullptr);
    // There is no callback to wait for, so the wait counts requests instead: login, sync and this
    // second login make 3.
    ASSERT_TRUE(StepUntil([&] { return peer->Requests().size() == 3; }));
    EXPECT_EQ(LastBody()["token"], "") << "the login sends only the session's token";
}

TEST_F(ServerLayerTest, AWinStreakClaimHoldsTheBusyFlagAndPaysTheMergedRewards) {
    LogIn();
    Record()->ListMails = std::make_shared<UserInfo::MailList>(1);
    Record()->ListOffers = std::make_shared<UserInfo::OfferList>(1);
    // Holds on to the same list object, so the comparison after the request proves that the
    // original pointer was put back and not a copy of the list.
    const auto mails = Record()->ListMails;
    // The delay keeps the claim under way while the two competing requests below are tried.
    peer->Enqueue(gameserver::Late(std::chrono::milliseconds(100)));
    std::optional<bool> claimed;
    std::shared_ptr<GeneralReward> reward;
    layer->RequestClaimWinStreak2(0, [&](bool ok, std::shared_ptr<GeneralReward> r) {
        claimed = ok;
        reward = std::move(r);
    });
    EXPECT_EQ(Record()->ListMails, mails) << "restored after serialising";
    ASSERT_NE(Record()->ListOffers, nullptr);
    EXPECT_TRUE(layer->isUpdatingResource);

    std::optional<bool> synced;
    layer->RequestUpdateResource([&](bool ok) { synced = ok; }, true, false);
    // Checked without stepping the loop: the refusal calls back before RequestUpdateResource
    // returns.
    EXPECT_EQ(synced, false) << "refused at once while the claim runs";
    std::optional<bool> second;
    layer->RequestClaimWinStreak2(0, [&](bool ok, std::shared_ptr<GeneralReward>) { second = ok; });
    EXPECT_EQ(second, false);

    // Cleared while the claim is still running, so the single "save" counted below belongs to its
    // answer.
    j.clear();
    ASSERT_TRUE(StepUntil([&] { return claimed.has_value(); }));
    EXPECT_EQ(claimed, true);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(*reward, (CardReward{{"Gold", 150}, {"Hint", 1}}));
    EXPECT_FALSE(layer->isUpdatingResource);
    EXPECT_EQ(Count("save"), 1u);
    // Login and first claim only; the refused sync and the refused second claim never reached the
    // peer.
    EXPECT_EQ(peer->Requests().size(), 2u);
    const eng::Json body = LastBody();
    EXPECT_EQ(body["claimLvl"], 0);
    EXPECT_TRUE(body["UInfo"]["ListMails"].is_null());
    EXPECT_TRUE(body["UInfo"]["ListOffers"].is_null());
}

TEST_F(ServerLayerTest, AClaimRetriedAfterATimeOutIsPaidOnce) {
    LogIn();
    peer->Enqueue(gameserver::Late(std::chrono::milliseconds(400)));  // past the 0.2 s time-out
    std::optional<bool> claimed;
    std::shared_ptr<GeneralReward> reward;
    layer->RequestClaimWinStreak2(0, [&](bool ok, std::shared_ptr<GeneralReward> r) {
        claimed = ok;
        reward = std::move(r);
    });
    PopupConfirm* prompt = WaitForPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(layer->isUpdatingResource) << "held while the prompt is open";
    // Without this wait the retry could overtake the payment of the first claim, and the test
    // would pass without ever sending a repeat of a paid one.
    ASSERT_TRUE(StepUntil([&] { return peer->paidClaims == 1; }));  // the server did pay the first one
    prompt->OnYesClick();
    ASSERT_TRUE(StepUntil([&] { return claimed.has_value(); }));
    EXPECT_EQ(claimed, true);
    EXPECT_EQ(*reward, (CardReward{{"Gold", 150}, {"Hint", 1}}));
    // Still 1 after two claims were received: the repeat brings the reward again without a second
    // payment.
    EXPECT_EQ(peer->paidClaims, 1);
    const std::vector<gameserver::Received> requests = peer->Requests();
    // Request 0 is the login, 1 the first attempt and 2 the retry. The retry must match byte for
    // byte, so the body is not built anew from the current record.
    EXPECT_EQ(requests.at(2).raw.body, requests.at(1).raw.body);
}

TEST_F(ServerLayerTest, ARejectedWinStreakClaimReportsSuccessWithAnEmptyReward) {
    LogIn();
    peer->Enqueue(gameserver::ErrorCode(3, "not yet"));
    std::optional<bool> claimed;
    std::shared_ptr<GeneralReward> reward;
    layer->RequestClaimWinStreak2(0, [&](bool ok, std::shared_ptr<GeneralReward> r) {
        claimed = ok;
        reward = std::move(r);
    });
    ASSERT_TRUE(StepUntil([&] { return claimed.has_value(); }));
    // Here `ok` is true although the server refused. A caller can tell a refused claim only by the
    // empty reward, which is never null in this case.
    EXPECT_EQ(claimed, true);
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->empty());
    EXPECT_TRUE(Record()->Rewards->empty()) << "nothing merged";
}

TEST_F(ServerLayerTest, ARestartDuringAnOpenRetryPromptEndsTheClaimAndFreesTheBusyFlag) {
    LogIn();
    // The dropped connection brings up the retry prompt, and the claim stays pending with the busy
    // flag set until somebody answers it.
    peer->Enqueue(gameserver::Drop());
    std::optional<bool> claimed;
    layer->RequestClaimWinStreak2(0, [&](bool ok, std::shared_ptr<GeneralReward>) { claimed = ok; });
    ASSERT_NE(WaitForPrompt(), nullptr);
    EXPECT_TRUE(layer->isUpdatingResource);
    // The restart takes the place of an answer to the prompt. It has to end the claim with false;
    // a flag left set would have every later sync refused at once.
    Server()->RestartGame();
    ASSERT_TRUE(StepUntil([&] { return claimed.has_value(); }));
    EXPECT_EQ(claimed, false);
    EXPECT_FALSE(layer->isUpdatingResource);
    EXPECT_EQ(Sync(gameserver::Standard()), true) << "later syncs are sent again";
}

TEST_F(ServerLayerTest, TheBattlePassCallsReportAcceptedAnswersOnly) {
    LogIn();
    std::vector<bool> claims;
    std::vector<bool> fetches;
    // Code 0 is accepted and 9 rejected. Each round waits for its own callback before the next
    // answer is queued, so the vectors grow to size 1 in the first round and 2 in the second.
    for (int code : {0, 9}) {
        peer->Enqueue(gameserver::ErrorCode(code, "no"));
        layer->RequestClaimBattlePassItem(3, true, [&](bool ok) { claims.push_back(ok); });
        ASSERT_TRUE(StepUntil([&] { return claims.size() == (code == 0 ? 1u : 2u); }));
        peer->Enqueue(gameserver::ErrorCode(code, "no"));
        // A rejected fetch is reported as a null response, since this callback has no separate
        // success flag.
        layer->RequestGetBattlePassData([&](std::shared_ptr<BattlePassResponse> r) { fetches.push_back(r != nullptr); });
        ASSERT_TRUE(StepUntil([&] { return fetches.size() == (code == 0 ? 1u : 2u); }));
    }
    EXPECT_EQ(claims, (std::vector<bool>{true, false}));
    EXPECT_EQ(fetches, (std::vector<bool>{true, false}));
    // The order is login, claim, fetch, claim, fetch, so index 1 is the accepted claim.
    const eng::Json claim = peer->Requests().at(1).record;
    EXPECT_EQ(claim["itemIdx"], 3);
    EXPECT_EQ(claim["isPremium"], true);
    EXPECT_TRUE(claim["props"].is_null());
    EXPECT_FALSE(claim["UInfo"].is_null()) << "the live record";
}

TEST_F(ServerLayerTest, TheRarelyUsedRequestsTravelUnderTheirNames) {
    LogIn();
    std::optional<bool> cleared;
    // The five requests are sent without waiting in between; none of them is held back by another.
    layer->RequestJoinRushRacing();
    layer->RequestJoinLuckyWheel();
    layer->RequestSpinLuckyWheel();
    layer->RequestGetUserInfo({"gamer"}, true);
    layer->RequestClearGamerData([&](bool ok) { cleared = ok; });
    ASSERT_TRUE(StepUntil([&] { return peer->Requests().size() == 6 && cleared.has_value(); }));
    std::vector<std::string> names;
    for (const auto& r : peer->Requests()) names.push_back(r.name);
    // Arrival order among the five is not fixed, so they are sorted for comparison. The login at
    // the front was answered before they were sent and keeps its place.
    std::sort(names.begin() + 1, names.end());
    // The spin is the exception to the title: RequestSpinLuckyWheel arrives as
    // "RequestClaimLuckyWheel".
    EXPECT_EQ(names, (std::vector<std::string>{"RequestLogin", "RequestClaimLuckyWheel", "RequestClearGamerData",
                                               "RequestGetUserInfo", "RequestJoinLuckyWheel", "RequestJoinRushRacing"}));
    EXPECT_EQ(cleared, true);
    for (const auto& r : peer->Requests()) {
        if (r.name == "RequestGetUserInfo") {
            // This request spells the key "Props", where the login and the sync use "props".
            EXPECT_EQ(r.record["Props"], eng::Json::array({"gamer"}));
        }
        if (r.name == "RequestJoinRushRacing") {
            EXPECT_TRUE(r.record["UInfo"].is_null());
        }
    }
}

TEST_F(ServerLayerTest, TheBaseUrlComesFromTheOverrideOnlyForHttpAddresses) {
    GameServerSettings::Override("ProductionBaseUrl", "https://prod.example.test/quorrel/");
    GameServerSettings::Override("DevelopmentBaseUrl", "http://dev.example.test/quorrel/");
    struct Case {
        const char* pref;
        const char* url;
        TargetServer target;
    };
    // The third row shows that address and target are decided separately: an ftp override is not
    // used as the address, yet it still selects LOCAL and with it the development URL.
    const Case cases[] = {{"", "https://prod.example.test/quorrel/", TargetServer::AMAZON},
                          {"http://127.0.0.1:9/quorrel/", "http://127.0.0.1:9/quorrel/", TargetServer::LOCAL},
                          {"ftp://files.example.test/", "http://dev.example.test/quorrel/", TargetServer::LOCAL}};
    for (const Case& c : cases) {
        // Address and target are already settled when AddComponent returns, so the preference has
        // to be written before the node is built.
        eng::Prefs::SetString("SERVER_URL", c.pref);
        eng::Node* node = eng::Node::Create("Other");
        node->AddComponent<HTTPClient>();
        auto* other = node->AddComponent<ServerLayer>();
        EXPECT_EQ(other->client->URL, c.url) << c.pref;
        EXPECT_EQ(other->targetServer, c.target) << c.pref;
        // Each case builds a fresh node, because the choice is made only while the component is
        // being added.
        eng::DestroyImmediate(node);
    }
}

}  // namespace
