// What goes on the wire: form encoding, raw bodies, headers, redirects, limits, refused
// requests, and what the log may show of them.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/testpeer/test_certificate.hpp"
#include "engine/testpeer/test_peer.hpp"
#include "http_fixture.hpp"

namespace {

using Http_Request = httptest::HttpTest;

// Covers the text helpers that need no client and no peer, which is why it is a plain TEST and not
// one on the fixture.
TEST(Http_Text, FormEncodingStatusTextsAndLogUrls) {
    // A space becomes '+', so a literal '+' has to be escaped as %2B to stay distinct. Text
    // outside ASCII is escaped byte by byte: the two bytes C3 84 give %C3%84, while '~' passes
    // unchanged. An empty value still writes its name and the equals sign.
    EXPECT_EQ(eng::EncodeForm({{"a b", "x+y/=&"}, {"iv", "\xC3\x84~"}, {"z", ""}}), "a+b=x%2By%2F%3D%26&iv=%C3%84~&z=");
    EXPECT_EQ(eng::EncodeForm({}), "");
    EXPECT_EQ(eng::HttpStatusText(404), "Not Found");
    EXPECT_EQ(eng::HttpStatusText(500), "Internal Server Error");
    // A code without a known text gives an empty string, so callers can append the result without
    // a check.
    EXPECT_EQ(eng::HttpStatusText(299), "");

    // The logged form drops the query, the fragment and the user:password part but keeps the port.
    // The third row guards the cut at '@': one that stands in the path does not end a credentials
    // part, so the host and the whole path must survive.
    const std::pair<const char*, const char*> urls[] = {
        {"https://api.example.com/v1/log?key=secret#frag", "https://api.example.com/v1/log"},
        {"http://user:pw@127.0.0.1:8080/game/request?x=1", "http://127.0.0.1:8080/game/request"},
        {"https://host/path/with@sign", "https://host/path/with@sign"},
        {"http://host", "http://host"},
    };
    for (const auto& [url, logged] : urls) EXPECT_EQ(eng::UrlForLog(url), logged) << url;
}

TEST_F(Http_Request, JsonBodyAndHeadersAreSentAsGiven) {
    eng::TestPeer peer;
    peer.Reply("/event-log", eng::PeerReply::Text("stored"));
    auto request = eng::HttpRequest::PostBody(peer.Url("/event-log"), R"({"name":"level_start","n":1})",
                                              "application/json; charset=utf-8")
                       .AddHeader("X-Api-Key", "k-123")
                       .AddHeader("X-Order", "2");
    // Sets both kinds of body on one request. The raw one wins: the peer sees the JSON unchanged
    // and nothing of the form fields.
    request.form = {{"ignored", "because a raw body is set"}};
    ASSERT_TRUE(client_->Send(request).Ok());

    const auto seen = peer.Requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, R"({"name":"level_start","n":1})");
    EXPECT_EQ(seen.Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(seen.Header("X-Api-Key"), "k-123");
    EXPECT_EQ(seen.Header("X-Order"), "2");
    // An Expect header can make a client hold back the body until the server agrees to take it, so
    // the peer must not see one.
    EXPECT_EQ(seen.Header("Expect"), "");
}

TEST_F(Http_Request, FollowsRedirectsAsTheMethodRulesSay) {
    eng::TestPeer peer;
    peer.Reply("/final", eng::PeerReply::Text("arrived"));
    // The Location values mix relative paths and a full URL, so the client has to resolve the
    // former against the address that answered.
    peer.Reply("/see-other", eng::PeerReply::Redirect("/final", 303));
    peer.Reply("/temporary", eng::PeerReply::Redirect(peer.Url("/final"), 307));
    peer.Reply("/chain1", eng::PeerReply::Redirect("/chain2", 301));
    peer.Reply("/chain2", eng::PeerReply::Redirect("/final", 308));
    const eng::HttpFields fields = {{"a", "1"}};

    struct Case {
        const char* path;
        const char* finalMethod;
        const char* finalBody;
    };
    // A 303 turns the POST into a GET without a body, and a 307 repeats method and body. In the
    // chain the 301 has already made it a GET, so the 308 behind it, which keeps the method, keeps
    // GET.
    for (const Case& c : {Case{"/see-other", "GET", ""}, Case{"/temporary", "POST", "a=1"}, Case{"/chain1", "GET", ""}}) {
        // Without this the list would still hold the requests of the previous case.
        peer.ClearRequests();
        const auto r = client_->Send(eng::HttpRequest::PostForm(peer.Url(c.path), fields));
        EXPECT_TRUE(r.Ok()) << c.path << ": " << r.error;
        EXPECT_EQ(r.body, "arrived") << c.path;
        const auto seen = peer.Requests();
        ASSERT_FALSE(seen.empty());
        // The peer records the redirecting paths too, so the last entry is the one that shows how
        // the request arrived at its target.
        EXPECT_EQ(seen.back().path, "/final");
        EXPECT_EQ(seen.back().method, c.finalMethod) << c.path;
        EXPECT_EQ(seen.back().body, c.finalBody) << c.path;
    }
}

TEST_F(Http_Request, MoreThanFiveRedirectsIsAProtocolError) {
    eng::TestPeer peer;
    // Builds /r0 to /r5, six answers that each point to the next number. Five may be followed,
    // which leads to /r5; its redirect is the sixth and is refused, so /r6 stays unasked and the
    // peer counts 6 requests.
    for (int i = 0; i < 6; ++i) peer.Reply("/r" + std::to_string(i), eng::PeerReply::Redirect("/r" + std::to_string(i + 1)));
    peer.Reply("/r6", eng::PeerReply::Text("too far"));
    const auto r = SendPolled(eng::HttpRequest::Get(peer.Url("/r0")));
    EXPECT_EQ(r.outcome, eng::HttpOutcome::ProtocolError) << r.error;
    // The result carries the status of the redirect that was not followed, here the 302 that
    // Redirect uses when no code is given.
    EXPECT_EQ(r.status, 302);
    EXPECT_NE(r.error.find("more than 5 redirects"), std::string::npos);
    EXPECT_EQ(peer.RequestCount(), 6u);

    peer.Reply("/r1", eng::PeerReply::Redirect("/r6"));  // exactly five are fine
    EXPECT_TRUE(SendPolled(eng::HttpRequest::Get(peer.Url("/r0"))).Ok());
}

TEST_F(Http_Request, ARedirectCheckIsAskedBeforeEachStepAndMayRefuseIt) {
    eng::TestPeer peer;
    peer.Reply("/a", eng::PeerReply::Redirect("/b", 307));
    peer.Reply("/b", eng::PeerReply::Redirect("/c", 302));
    peer.Reply("/c", eng::PeerReply::Text("end"));
    std::vector<std::string> asked;
    auto request = eng::HttpRequest::PostBody(peer.Url("/a"), "{}", "application/json");
    // Gets the address that answered, the address it points to and the redirect status; returning
    // false stops the request. The lambda holds `asked` by reference, so the list must outlive the
    // send.
    request.allowRedirect = [&](std::string_view from, std::string_view to, int status) {
        asked.push_back(std::string(from) + " " + std::string(to) + " " + std::to_string(status));
        return !to.ends_with("/c");
    };
    eng::LogCapture quiet;
    const auto r = SendPolled(request);
    // A refusal by the check is reported as ConnectionError, unlike too many redirects, which is a
    // ProtocolError.
    EXPECT_EQ(r.outcome, eng::HttpOutcome::ConnectionError);
    EXPECT_NE(r.error.find("redirect refused"), std::string::npos) << r.error;
    // The replies named "/b" and "/c" alone, but the check sees full URLs, so it can judge the
    // host and not just the path. The refused step is asked about as well, as the second entry.
    EXPECT_EQ(asked, (std::vector<std::string>{peer.Url("/a") + " " + peer.Url("/b") + " 307",
                                               peer.Url("/b") + " " + peer.Url("/c") + " 302"}));
    EXPECT_EQ(peer.RequestCount(), 2u) << "the refused step is not sent";
}

TEST_F(Http_Request, NeverFollowsHttpsToHttpAndKeepsHeadersToTheirOrigin) {
    eng::TestCertificate cert;
    eng::TestPeer secure(cert.Files());
    eng::TestPeer plain;
    eng::TestPeer other;
    plain.Reply("/landing", eng::PeerReply::Text("plain"));
    other.Reply("/landing", eng::PeerReply::Text("other"));
    secure.Reply("/down", eng::PeerReply::Redirect(plain.Url("/landing")));
    plain.Reply("/up", eng::PeerReply::Redirect(secure.Url("/down")));  // http -> https -> http
    plain.Reply("/same", eng::PeerReply::Redirect("/landing"));
    plain.Reply("/away", eng::PeerReply::Redirect(other.Url("/landing")));

    auto down = eng::HttpRequest::Get(secure.Url("/down"));
    // The peer's certificate is trusted through this file. Without it the handshake itself would
    // fail, also as a ConnectionError, and the redirect would not be reached; the check of the
    // error text below tells the two apart.
    down.extraCaFile = cert.CertFile();
    auto up = eng::HttpRequest::Get(plain.Url("/up"));
    up.extraCaFile = cert.CertFile();
    // `down` meets the step to http at its first redirect, `up` at its second after starting on
    // http. Both must be refused, so the rule looks at the step being taken and not at the scheme
    // the request began with.
    for (const auto& request : {down, up}) {
        const auto r = client_->Send(request);
        EXPECT_EQ(r.outcome, eng::HttpOutcome::ConnectionError) << request.url;
        EXPECT_NE(r.error.find("redirect from https to http refused"), std::string::npos) << r.error;
    }
    EXPECT_EQ(plain.RequestCount(), 1u) << "only /up itself may reach the plain peer";

    // Resets the list so that the indexes below hold: entry 0 is /same, entry 1 is the /landing it
    // leads to, and entry 2 is /away.
    plain.ClearRequests();
    ASSERT_TRUE(client_->Send(eng::HttpRequest::Get(plain.Url("/same")).AddHeader("X-Api-Key", "k")).Ok());
    ASSERT_TRUE(client_->Send(eng::HttpRequest::Get(plain.Url("/away")).AddHeader("X-Api-Key", "k")).Ok());
    EXPECT_EQ(plain.Requests().at(1).Header("X-Api-Key"), "k") << "same origin keeps custom headers";
    // The port is part of the origin, so a second peer on the same machine already counts as
    // foreign.
    EXPECT_EQ(other.Requests().at(0).Header("X-Api-Key"), "") << "another port must not see them";
}

TEST_F(Http_Request, AnAnswerLargerThanTheLimitIsADataProcessingError) {
    eng::TestPeer peer;
    peer.Reply("/big", eng::PeerReply::Text(std::string(4096, 'x')));
    auto request = eng::HttpRequest::Get(peer.Url("/big"));
    request.maxBodyBytes = 1000;
    // Runs the blocking and the polled way of sending against the same limit, as both must report
    // it alike.
    for (bool polled : {false, true}) {
        const auto r = polled ? SendPolled(request) : client_->Send(request);
        EXPECT_EQ(r.outcome, eng::HttpOutcome::DataProcessingError) << r.error;
        // The status arrives ahead of the body and is kept, while the body is handed over empty
        // rather than cut off at 1000 bytes.
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(r.body.empty());
        EXPECT_NE(r.error.find("larger than 1000 bytes"), std::string::npos) << r.error;
    }
    // The limit is inclusive: 4096 bytes pass a limit of 4096.
    request.maxBodyBytes = 4096;
    EXPECT_TRUE(client_->Send(request).Ok());
}

TEST_F(Http_Request, MalformedRequestsAreRefusedBeforeAnythingIsSent) {
    eng::TestPeer peer;
    // Two schemes other than http and https, then three headers that would break the request's
    // form: a line break in a value would start a second header line, a colon would end the name
    // early, and a name may not be empty.
    const eng::HttpRequest bad[] = {
        eng::HttpRequest::Get("ftp://127.0.0.1/file"),
        eng::HttpRequest::Get("file:///etc/passwd"),
        eng::HttpRequest::Get(peer.Url("/x")).AddHeader("X-Split", "a\r\nInjected: yes"),
        eng::HttpRequest::Get(peer.Url("/x")).AddHeader("Bad:Name", "v"),
        eng::HttpRequest::Get(peer.Url("/x")).AddHeader("", "v"),
    };
    for (const auto& request : bad) {
        const auto r = client_->Send(request);
        EXPECT_EQ(r.outcome, eng::HttpOutcome::ConnectionError) << request.url;
        // Searching backwards from position 0 can match just at the start, so this tests for a
        // prefix.
        EXPECT_EQ(r.error.rfind("request not sent", 0), 0u) << r.error;
    }
    EXPECT_EQ(peer.RequestCount(), 0u);
}

TEST_F(Http_Request, LogLinesShowNeitherBodiesNorQueriesNorCredentials) {
    eng::TestPeer peer;
    // The answer repeats the password that was posted, so the check below covers the response body
    // as well as the request's.
    peer.Reply("/game/request", eng::PeerReply::Error(500, "echo hunter2"));
    eng::LogCapture log;
    std::string url = peer.BaseUrl();
    url.insert(url.find("//") + 2, "player:pa55word@");
    url += "/game/request?token=s3cr3t";
    const auto r = client_->Send(eng::HttpRequest::PostForm(url, {{"password", "hunter2"}}).AddHeader("X-Api-Key", "k-777"));
    ASSERT_EQ(r.outcome, eng::HttpOutcome::ProtocolError);
    // Must stop the test on failure, because front() below needs at least one line.
    ASSERT_EQ(log.Count(eng::LogLevel::Warning), 1u);
    const std::string line = log.Texts(eng::LogLevel::Warning).front();
    // The line still has to be useful: it names the method and the address without credentials or
    // query.
    EXPECT_NE(line.find("POST " + peer.Url("/game/request")), std::string::npos) << line;
    for (const char* secret : {"hunter2", "s3cr3t", "pa55word", "k-777"})
        EXPECT_EQ(line.find(secret), std::string::npos) << secret << " leaked: " << line;
}

TEST_F(Http_Request, TimeOutNotAboveZeroFallsBackToTheDefault) {
    eng::TestPeer peer;
    // The delay makes the difference visible: a time-out of 0 taken literally would run out before
    // the answer comes.
    peer.Reply("/x", eng::PeerReply::Text("ok").After(std::chrono::milliseconds(20)));
    eng::LogCapture log;
    EXPECT_TRUE(client_->Send(eng::HttpRequest::Get(peer.Url("/x")).WithTimeout(0)).Ok());
    EXPECT_TRUE(log.Contains("default of 10 s", eng::LogLevel::Warning));
}

}  // namespace
