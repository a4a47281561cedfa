// Every outcome class against the loopback peer, each in the blocking and in the polled form.

#include <gtest/gtest.h>

#include "engine/testpeer/test_peer.hpp"
#include "http_fixture.hpp"

namespace {

using std::chrono::milliseconds;

enum class Form { Blocking, Polled };

// Holds the characters that form encoding must change: + becomes %2B, / %2F, = %3D, & %26 and a
// space becomes +. The empty value must still be sent as "empty=", and the order counts because
// the whole body is compared.
const eng::HttpFields kLoginFields = {{"RequestLogin", "k9+/Zw== a&b"}, {"iv", "AAEC/w=="}, {"empty", ""}};

// The request is built by a function, since the URLs are known only once the test has created its
// peer and port.
struct OutcomeCase {
    const char* name;
    // Scripts the peer and returns the request to send (the refused case ignores the peer).
    std::function<eng::HttpRequest(eng::TestPeer&, const httptest::RefusingPort&)> arrange;
    eng::HttpOutcome outcome;
    // Kept apart from the outcome because a time-out and a refused connection are both a
    // ConnectionError.
    bool timedOut;
    int status;
    const char* body;
    const char* errorFragment;
};

// The names become part of the test names, so they may hold only letters and digits.
const OutcomeCase kCases[] = {
    {"SuccessWithOrderedForm",
     [](eng::TestPeer& peer, const httptest::RefusingPort&) {
         // The peer itself checks the form. On a mismatch it answers 400 with the body it
         // received, so the failed comparison shows what was really sent.
         peer.Handle("/game/request", [](const eng::RecordedRequest& r) {
             const bool exact = r.form == kLoginFields && r.Header("Content-Type") == "application/x-www-form-urlencoded" &&
                                r.body == "RequestLogin=k9%2B%2FZw%3D%3D+a%26b&iv=AAEC%2Fw%3D%3D&empty=";
             return exact ? eng::PeerReply::Json(R"({"er":"","data":"x"})") : eng::PeerReply::Error(400, r.body);
         });
         return eng::HttpRequest::PostForm(peer.Url("/game/request"), kLoginFields);
     },
     eng::HttpOutcome::Success, false, 200, R"({"er":"","data":"x"})", ""},
    {"Http500IsAProtocolErrorWithItsBody",
     [](eng::TestPeer& peer, const httptest::RefusingPort&) {
         peer.Reply("/fail", eng::PeerReply::Error(500, "server sad"));
         return eng::HttpRequest::PostForm(peer.Url("/fail"), kLoginFields);
     },
     eng::HttpOutcome::ProtocolError, false, 500, "server sad", "HTTP 500 Internal Server Error"},
    {"RefusedPort",
     [](eng::TestPeer&, const httptest::RefusingPort& refusing) {
         return eng::HttpRequest::PostForm(refusing.Url("/game/request"), kLoginFields);
     },
     eng::HttpOutcome::ConnectionError, false, 0, "", "Couldn't connect"},
    {"StallPastTheTimeOut",
     [](eng::TestPeer& peer, const httptest::RefusingPort&) {
         peer.Reply("/slow", eng::PeerReply::Stall());
         // One second keeps the case short; the peer never answers, so only the time-out can end
         // it.
         return eng::HttpRequest::PostForm(peer.Url("/slow"), kLoginFields).WithTimeout(1);
     },
     eng::HttpOutcome::ConnectionError, true, 0, "", "timed out"},
    {"DroppedConnection",
     [](eng::TestPeer& peer, const httptest::RefusingPort&) {
         peer.Reply("/drop", eng::PeerReply::Drop());
         return eng::HttpRequest::PostForm(peer.Url("/drop"), kLoginFields);
     },
     eng::HttpOutcome::ConnectionError, false, 0, "", "Empty reply"},
};

// GoogleTest finds these overloads by argument type and prints the name; otherwise it would dump
// the bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(Form f, std::ostream* out) { *out << (f == Form::Blocking ? "blocking" : "polled"); }

class Http_Outcome : public httptest::HttpTest, public ::testing::WithParamInterface<std::tuple<Form, OutcomeCase>> {};

TEST_P(Http_Outcome, IsSortedIntoItsClass) {
    const auto& [form, c] = GetParam();
    eng::TestPeer peer;
    httptest::RefusingPort refusing;
    const eng::HttpRequest request = c.arrange(peer, refusing);

    const eng::HttpResult r = form == Form::Blocking ? client_->Send(request) : SendPolled(request);

    EXPECT_EQ(r.outcome, c.outcome) << eng::ToString(r.outcome) << ": " << r.error;
    EXPECT_EQ(r.timedOut, c.timedOut);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    // An empty fragment is found in any string, so this proves nothing for Success, and the check
    // below asks for an empty error.
    EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << r.error;
    if (c.outcome == eng::HttpOutcome::Success) {
        EXPECT_TRUE(r.error.empty());
    }
}

// Two forms times five cases give ten tests, with names such as Polled_RefusedPort.
INSTANTIATE_TEST_SUITE_P(Classes, Http_Outcome, ::testing::Combine(::testing::Values(Form::Blocking, Form::Polled), ::testing::ValuesIn(kCases)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param) == Form::Blocking ? "Blocking_" : "Polled_") +
                                    std::get<1>(param.param).name;
                         });

}  // namespace
