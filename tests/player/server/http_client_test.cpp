// The transport against the loopback game server: the form on the wire, every kind of answer,
// the retry prompt (accepted, declined, closed by a restart) and overlapping requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/codec/url.hpp"
#include "engine/testpeer/test_certificate.hpp"
#include "server_fixture.hpp"

namespace {

using namespace servertest;
using Zembra::GUI::PopupConfirm;
using Zembra::GUI::PopupNetworkLoading;

// The record sent as the payload. Tests parse it again to compare it with what the peer read.
constexpr const char* kRecord = R"({"GID":7,"token":"t"})";

// Joins the client to the loopback peer. A test queues the peer's next answer, calls Send, steps
// with Finished until a callback has written to the outcome, and then looks at the recorded calls
// and the requests the peer received.
class HttpClientTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The base set-up and Server() come first, because the address is read from the peer.
        Server();
        http->URL = peer->BaseUrl();
    }
    /// Sends kRecord as "RequestTest" and steps until a callback came.
    Outcome& Send(bool ignoreError = false, bool showLoading = false) {
        // Calls from an earlier request are cleared, or Finished would be satisfied before the new
        // request had answered.
        outcome.calls.clear();
        http->SendRequest("RequestTest", kRecord, outcome.Response(), showLoading, ignoreError, outcome.Failure());
        return outcome;
    }
    // Callbacks arrive while the loop is stepped, so a test has to check this before it reads the
    // recorded calls.
    bool Finished() {
        return StepUntil([&] { return !outcome.calls.empty(); });
    }
    /// The record the answer of the player store carries for the last request.
    std::string StoreAnswer() { return eng::DumpJson(peer->StoreResponse(peer->Requests().back())); }

    // A member, so it outlives the callbacks of each request a test sends.
    Outcome outcome;
};

TEST_F(HttpClientTest, TheFormCarriesTheNamedPayloadThenTheIVWithOrWithoutATrailingSlash) {
    std::string base = peer->BaseUrl();
    // Takes the closing slash off; the path checked below must be the same for both forms of the
    // address.
    base.pop_back();
    for (const std::string& url : {peer->BaseUrl(), base}) {
        http->URL = url;
        Send();
        ASSERT_TRUE(Finished());
        const gameserver::Received request = peer->Requests().back();
        EXPECT_EQ(request.raw.path, "/quorrel/game/request") << url;
        // An empty text means that the peer had nothing to object to in the request.
        EXPECT_EQ(request.problem, "");
        EXPECT_EQ(request.record, eng::Json::parse(kRecord));
        ASSERT_EQ(request.raw.form.size(), 2u);
        const auto& [name, payload] = request.raw.form[0];
        EXPECT_EQ(name, "RequestTest");
        EXPECT_EQ(request.raw.form[1].first, "iv");
        // The raw body is rebuilt from its decoded parts, which fixes the field order, the
        // escaping and the absence of further fields.
        EXPECT_EQ(request.raw.body, "RequestTest=" + eng::FormEscape(payload) + "&iv=" + eng::FormEscape(*request.iv));
        // An unescaped plus sign in a form is read as a space, which would spoil the payload.
        EXPECT_EQ(request.raw.body.find_first_of("+/"), std::string::npos);  // Base64's letters are escaped
        EXPECT_EQ(request.raw.Header("Content-Type"), "application/x-www-form-urlencoded");
    }
    EXPECT_NE(peer->Requests()[0].iv, peer->Requests()[1].iv);  // a fresh IV per request
}

TEST_F(HttpClientTest, AnswersAreReadOrReportedAsTheEnvelopeSays) {
    struct Case {
        const char* name;
        gameserver::Step step;
        // Other values are the full recorded call: a prefix for the callback that ran, then its
        // text.
        std::string expected;  // "store" for the store's answer, "fail" for any failure text
        bool toast = false;
    };
    // An empty body and missing or null data count as success with an empty text, not as failure.
    // The toast is expected in three rows: data that is not Base64, a member of the wrong kind and
    // an array as envelope.
    const std::vector<Case> cases = {
        {"the store's answer", gameserver::Standard(), "store"},
        {"data in the clear, blank iv", gameserver::ClearData(), "store"},
        {"an error text", gameserver::ErrorText("banned"), "fail:banned"},
        {"an empty body", gameserver::RawBody(""), "response:"},
        {"no data", gameserver::RawBody(R"({"er":"","data":""})"), "response:"},
        {"null members", gameserver::RawBody(R"({"er":null,"data":null})"), "response:"},
        {"data that is not Base64", gameserver::NotBase64Data(), "fail:Network error", true},
        {"a member that is not a text", gameserver::RawBody(R"({"er":"","data":5})"), "fail:Network error", true},
        {"an array", gameserver::RawBody(R"(["data"])"), "fail:Network error", true},
        {"data under another IV", gameserver::WrongIV(), "fail"},
        {"Base64 of no container", gameserver::RawBody(R"({"data":"QUJD"})"), "fail:payload container shorter than its header"},
    };
    for (const Case& c : cases) {
        // Ignoring errors must not change which callback runs or its text; the toast is the one
        // thing that differs.
        for (const bool ignoreError : {false, true}) {
            peer->Enqueue(c.step);
            // Cleared so that a toast left by the row before is not taken for one from this row.
            Zembra::GUI::PopupMessage::Instance = nullptr;
            Send(ignoreError);
            ASSERT_TRUE(Finished()) << c.name;
            const std::string expected = c.expected == "store" ? "response:" + StoreAnswer() : c.expected;
            // For this row the wording is left open, so just the callback and the single call are
            // checked.
            if (c.expected == "fail") {
                ASSERT_EQ(outcome.calls.size(), 1u) << c.name;
                EXPECT_TRUE(outcome.calls[0].starts_with("fail:")) << c.name << ": " << outcome.calls[0];
            } else {
                EXPECT_EQ(outcome.calls, testsupport::Journal{expected}) << c.name;
            }
            EXPECT_EQ(Toast(), c.toast && !ignoreError ? "Network error" : "") << c.name;
            // Two more steps give a wrong second callback the chance to show itself.
            Steps(2);
            EXPECT_EQ(outcome.calls.size(), 1u) << c.name << ": one callback only";
        }
    }
}

TEST_F(HttpClientTest, GarbageAndTruncatedBodiesFailWithTheReadingError) {
    // The first body is no JSON at all, the second breaks off inside a text.
    for (const char* body : {"<html>oops</html>", R"({"er":"","data":"QUJD)"}) {
        peer->Enqueue(gameserver::RawBody(body));
        Send();
        ASSERT_TRUE(Finished());
        ASSERT_EQ(outcome.calls.size(), 1u);
        EXPECT_TRUE(outcome.calls[0].starts_with("fail:")) << outcome.calls[0];
        // The prefix "fail:" is 5 characters long, so anything longer has a description behind it.
        EXPECT_GT(outcome.calls[0].size(), 5u);  // with the parser's description
    }
}

TEST_F(HttpClientTest, WithErrorsIgnoredTransportFailuresReportAtOnceWithoutAPrompt) {
    // A dropped connection goes to the network callback, while the status 500 further down goes to
    // the failure callback: there an answer did arrive.
    peer->Enqueue(gameserver::Drop());
    Send(true);
    ASSERT_TRUE(Finished());
    ASSERT_EQ(outcome.calls.size(), 1u);
    EXPECT_TRUE(outcome.calls[0].starts_with("network:")) << outcome.calls[0];

    peer->Enqueue(gameserver::HttpError(500));
    Send(true);
    ASSERT_TRUE(Finished());
    ASSERT_EQ(outcome.calls.size(), 1u);
    EXPECT_TRUE(outcome.calls[0].starts_with("fail:")) << outcome.calls[0];

    // With the peer closed there is nobody to connect to, which counts as a network failure like
    // the drop.
    peer->Close();
    Send(true);
    ASSERT_TRUE(Finished());
    EXPECT_TRUE(outcome.calls[0].starts_with("network:")) << outcome.calls[0];
    EXPECT_FALSE(PopupConfirm::Instance);
    EXPECT_EQ(Toast(), "");
}

TEST_F(HttpClientTest, ATimeOutAsksToRetryAndTheRetryResendsTheIdenticalBody) {
    // One stalled answer is queued, so the first try runs out of time and the retry gets the
    // store's usual answer.
    peer->Enqueue(gameserver::Stall());
    Send(false, true);
    EXPECT_TRUE(LoadingShown());
    EXPECT_EQ(PopupNetworkLoading::Instance->lbLoading->GetText(), "Connecting");
    PopupConfirm* prompt = WaitForPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->lblContent->GetText(), "Connection lost");
    EXPECT_TRUE(prompt->btnCancel->GetNode()->ActiveSelf());
    EXPECT_TRUE(PopupNetworkLoading::Instance) << "hidden, not closed";
    EXPECT_FALSE(LoadingShown());
    // While the prompt is open the request is undecided, so no callback may have run yet.
    EXPECT_TRUE(outcome.calls.empty());

    prompt->OnYesClick();
    // The retry brings the loading popup back during the next step.
    Step();
    EXPECT_TRUE(LoadingShown());
    ASSERT_TRUE(Finished());
    const std::vector<gameserver::Received> requests = peer->Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The same body means the same IV and payload: a retry is the old request sent again, not a
    // newly enciphered one.
    EXPECT_EQ(requests[1].raw.body, requests[0].raw.body);
    EXPECT_EQ(outcome.calls, testsupport::Journal{"response:" + StoreAnswer()});
    EXPECT_FALSE(LoadingShown());
    // The count must return to 0, or the request would still seem to be running after its answer.
    EXPECT_EQ(http->RunningRequests(), 0);
}

TEST_F(HttpClientTest, DecliningARetryReportsANetworkFailureAndDismissesTheLoadingPopup) {
    peer->Enqueue(gameserver::HttpError(500, "broken"));
    Send(false, true);
    PopupConfirm* prompt = WaitForPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE(prompt->lblContent->GetText(), "Connection lost");  // a protocol error shows its own text
    EXPECT_NE(prompt->lblContent->GetText(), "");
    prompt->OnNoClick();
    ASSERT_TRUE(Finished());
    ASSERT_EQ(outcome.calls.size(), 1u);
    // The same kind of error, a status 500, is reported as a failure when errors are ignored, but
    // as a network failure once the player has declined the retry.
    EXPECT_TRUE(outcome.calls[0].starts_with("network:")) << outcome.calls[0];
    // Here the popup must be gone for good, unlike during the prompt, where it is hidden and kept
    // for the retry.
    EXPECT_FALSE(PopupNetworkLoading::Instance.Live());
    Steps(120);  // the popups' hide delays
    EXPECT_EQ(GamePopupManager::Count(), 0) << "nothing left to stall the popup queue";
    // One request in total: declining sends nothing more.
    EXPECT_EQ(peer->Requests().size(), 1u);
}

TEST_F(HttpClientTest, APromptClosedWithoutAChoiceCountsAsDeclined) {
    peer->Enqueue(gameserver::Drop());
    Send(false, true);
    ASSERT_NE(WaitForPrompt(), nullptr);
    // Neither button is pressed here. Without an answer for this path the caller would wait for a
    // callback that never comes.
    GamePopupManager::CloseAll();  // as a restart does
    ASSERT_TRUE(Finished());
    ASSERT_EQ(outcome.calls.size(), 1u);
    EXPECT_TRUE(outcome.calls[0].starts_with("network:")) << outcome.calls[0];
    EXPECT_EQ(http->RunningRequests(), 0);
}

TEST_F(HttpClientTest, OverlappingRequestsEachGetTheirOwnAnswer) {
    Outcome first;
    Outcome second;
    // The first answer is held back by 100 ms so that the second request can overtake it.
    peer->Enqueue(gameserver::Late(std::chrono::milliseconds(100), gameserver::Answer({{"ErrorCode", 1}})));
    peer->Enqueue(gameserver::Answer({{"ErrorCode", 2}}));
    http->SendRequest("RequestA", "{}", first.Response(), false, false, first.Failure());
    // Queued answers are handed out in order of arrival, so the first request must have reached
    // the peer before the second leaves, or the two could swap answers.
    ASSERT_TRUE(StepUntil([&] { return peer->Requests().size() == 1; }));
    http->SendRequest("RequestB", "{}", second.Response(), false, false, second.Failure());
    ASSERT_TRUE(StepUntil([&] { return !first.calls.empty() && !second.calls.empty(); }));
    // Each callback must see its own code, whichever answer came in first.
    EXPECT_EQ(first.calls, testsupport::Journal{R"(response:{"ErrorCode":1})"});
    EXPECT_EQ(second.calls, testsupport::Journal{R"(response:{"ErrorCode":2})"});
}

TEST_F(HttpClientTest, TimeOutsAreClampedAndARetryAfterAConnectionErrorWaitsLonger) {
    struct Case {
        int timeOut;
        int sent;
        int afterConnectionError;
    };
    // Time-outs outside 1 to 150 become 10. After a connection error the retry gets 10 seconds
    // more, 30 to 40, but 145 + 10 = 155 passes the limit and falls back to 10. After other errors
    // the retry gets 10 in every row.
    for (const Case& c : {Case{0, 10, 20}, Case{151, 10, 20}, Case{150, 150, 10}, Case{30, 30, 40}, Case{145, 145, 10},
                          Case{1, 1, 11}}) {
        const int sent = HTTPClient::ClampTimeOut(c.timeOut);
        EXPECT_EQ(sent, c.sent) << c.timeOut;
        EXPECT_EQ(HTTPClient::RetryTimeOut(sent, true), c.afterConnectionError) << c.timeOut;
        EXPECT_EQ(HTTPClient::RetryTimeOut(sent, false), 10) << c.timeOut;
    }
    // Takes the scaling setting away, so the 30 seconds must reach the request unchanged.
    GameServerSettings::Override("TimeoutScale", std::nullopt);
    EXPECT_DOUBLE_EQ(HTTPClient::BuildWebRequest("http://x/", {}, 30).timeoutSeconds, 30);
    GameServerSettings::Override("CaBundlePath", "/tmp/ca.pem");
    EXPECT_EQ(HTTPClient::BuildWebRequest("https://x/", {}, 10).extraCaFile, "/tmp/ca.pem");
    // The extra root file is passed on for https addresses and left empty for plain http.
    EXPECT_EQ(HTTPClient::BuildWebRequest("http://x/", {}, 10).extraCaFile, "");
}

TEST_F(HttpClientTest, WithoutEncipheringTheFormHasNoIVAndAnswersAreReadInTheClear) {
    HTTPClient::ENCRYPT_DATA = false;
    // The client no longer deciphers, so the peer has to answer in the clear too.
    peer->Enqueue(gameserver::ClearData());
    Send();
    ASSERT_TRUE(Finished());
    const gameserver::Received request = peer->Requests().back();
    // Just the payload field is left, and the peer still reads the same record from it.
    EXPECT_EQ(request.raw.form.size(), 1u);
    EXPECT_FALSE(request.iv.has_value());
    EXPECT_EQ(request.record, eng::Json::parse(kRecord));
    EXPECT_EQ(outcome.calls, testsupport::Journal{"response:" + StoreAnswer()});
}

TEST_F(HttpClientTest, WithoutAPayloadKeyTheRequestFailsBeforeAnythingIsSent) {
    // Both the cipher object and the configured key are taken away, so nothing is left to encipher
    // with.
    ZembraAes::instance.reset();
    GameServerSettings::Override("PayloadKey", std::nullopt);
    Send(false, true);
    // No step has run yet: the failure is reported from within SendRequest, before it returns.
    EXPECT_EQ(outcome.calls, testsupport::Journal{"fail:Fail encrypt data"});
    EXPECT_FALSE(PopupNetworkLoading::Instance.Live());
    // A few steps give a request sent by mistake the time to reach the peer.
    Steps(3);
    EXPECT_TRUE(peer->Requests().empty());
}

TEST_F(HttpClientTest, HttpsChecksTheServersCertificateAgainstTheConfiguredRoots) {
    struct Case {
        const char* name;
        const char* altName;
        bool reached;
    };
    // A handshake can take longer than the fixture's short time-outs on a loaded or instrumented
    // build; a refused certificate fails at once whatever the time-out.
    GameServerSettings::Override("TimeoutScale", "0.5");
    for (const Case& c : {Case{"our own root", "IP:127.0.0.1", true}, Case{"another host", "DNS:game.example.invalid", false}}) {
        eng::TestCertificate certificate({c.altName});
        ASSERT_TRUE(certificate.Ok());
        const eng::TestPeer::TlsFiles files = certificate.Files();
        // The file names are passed by address; they are declared first and so outlive the peer.
        gameserver::GameServerPeer secure(TestKey(), &files);
        GameServerSettings::Override("CaBundlePath", certificate.CertFile());
        http->URL = secure.BaseUrl();
        ASSERT_TRUE(http->URL.starts_with("https://"));
        // Errors are ignored so that a refused handshake ends in a callback at once and not in a
        // retry prompt that nobody answers.
        Send(true);
        ASSERT_TRUE(Finished()) << c.name;
        ASSERT_EQ(outcome.calls.size(), 1u);
        // The opening brace is part of the check, so an empty answer would not pass as reaching
        // the server.
        EXPECT_EQ(outcome.calls[0].starts_with("response:{"), c.reached) << c.name << ": " << outcome.calls[0];
        if (!c.reached) {
            EXPECT_TRUE(outcome.calls[0].starts_with("network:")) << outcome.calls[0];
        }
    }
}

}  // namespace
