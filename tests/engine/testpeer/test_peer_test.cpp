/*
 * Runs a scripted HTTP peer on the loopback address and talks to it with real httplib clients. A
 * test first sets replies by path, then sends requests, then compares what the client received
 * with what the peer recorded. The tests also cover replies that never come, stopping the peer
 * during a request, and serving over TLS.
 */
#include "engine/testpeer/test_peer.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/testpeer/test_certificate.hpp"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Reads the port from the peer, so the peer must exist first. The read timeout of 5 seconds makes
// a missing answer fail the test instead of hanging it.
httplib::Client ClientFor(const eng::TestPeer& peer) {
    httplib::Client client("127.0.0.1", peer.Port());
    client.set_read_timeout(5, 0);
    return client;
}

TEST(TestPeer_Record, KeepsMethodPathQueryHeadersAndFormFieldsInOrder) {
    eng::TestPeer peer;
    ASSERT_TRUE(peer.Started());
    peer.Reply("/submit", eng::PeerReply::Text("thanks"));
    auto client = ClientFor(peer);
    // In the form body `+` stands for a space, %21 for `!`, %26 for `&` and %3D for `=`. Field a
    // therefore decodes to "x y!" and c to "&=", whose characters must not be taken as separators.
    auto res = client.Post("/submit?v=1", {{"X-Test", "yes"}}, "b=2&a=x+y%21&c=%26%3D", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "thanks");

    ASSERT_EQ(peer.RequestCount(), 1u);
    const auto r = peer.Requests().front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/submit");
    EXPECT_EQ(r.query, "v=1");
    // Sent as X-Test and looked up in lower case, because header names do not depend on case.
    EXPECT_EQ(r.Header("x-test"), "yes");
    // The raw body is kept undecoded beside the decoded fields.
    EXPECT_EQ(r.body, "b=2&a=x+y%21&c=%26%3D");
    // The fields stay in the order sent, b before a, which a sorted map would lose.
    EXPECT_EQ(r.form, (Fields{{"b", "2"}, {"a", "x y!"}, {"c", "&="}}));
    EXPECT_EQ(r.Field("a"), "x y!");
    EXPECT_FALSE(r.Field("z").has_value());
}

// A name without `=` gets an empty value, and the empty piece between two `&` is skipped. Broken
// escapes such as %zz or a cut-off %4 stay as written. The split is at the first literal `=` and
// comes before decoding, so k%3D=v%3Dw=z gives the name "k=" and the value "v=w=z".
TEST(TestPeer_Record, DecodesFormTextsLeniently) {
    const std::vector<std::pair<std::string, Fields>> cases = {
        {"", {}},
        {"a=1&b=", {{"a", "1"}, {"b", ""}}},
        {"flag&&x=%41%62", {{"flag", ""}, {"x", "Ab"}}},
        {"bad=%zz%4", {{"bad", "%zz%4"}}},
        {"k%3D=v%3Dw=z", {{"k=", "v=w=z"}}},
        {"utf=%C3%A9", {{"utf", "\xC3\xA9"}}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(eng::DecodeFormFields(text), expected) << text;
}

TEST(TestPeer_Script, QueuedRepliesFirstThenStandingHandlerThen404) {
    eng::TestPeer peer;
    // Each queued reply is used once, in order: the first request gets 201 and the second 202.
    // Only the third reaches the standing handler.
    peer.Enqueue("/a", eng::PeerReply::Text("one", 201));
    peer.Enqueue("/a", eng::PeerReply::Json(R"({"n":2})", 202).WithHeader("X-Seq", "2"));
    peer.Handle("/a", [](const eng::RecordedRequest& r) { return eng::PeerReply::Text("standing " + r.query); });
    peer.Reply("/err", eng::PeerReply::Error(500, "boom"));
    auto client = ClientFor(peer);

    auto r1 = client.Get("/a");
    auto r2 = client.Get("/a");
    // Scripts match on the path alone, so the query does not stop "/a" from matching; the handler
    // still sees it.
    auto r3 = client.Get("/a?q=3");
    auto r4 = client.Get("/err");
    auto r5 = client.Get("/nothing");
    // A result without a response converts to false, so all five are checked before any is
    // dereferenced.
    ASSERT_TRUE(r1 && r2 && r3 && r4 && r5);
    EXPECT_EQ(r1->status, 201);
    EXPECT_EQ(r1->body, "one");
    EXPECT_EQ(r2->status, 202);
    EXPECT_EQ(r2->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(r2->get_header_value("X-Seq"), "2");
    EXPECT_EQ(r3->body, "standing q=3");
    EXPECT_EQ(r4->status, 500);
    EXPECT_EQ(r4->body, "boom");
    EXPECT_EQ(r5->status, 404);
    EXPECT_EQ(r5->body, "no script for /nothing");
    // Requests without a script count too, which makes five. No waiting time is needed because
    // every call above has already returned.
    EXPECT_TRUE(peer.WaitForRequests(5, std::chrono::milliseconds(0)));
    peer.ClearRequests();
    EXPECT_EQ(peer.RequestCount(), 0u);
}

TEST(TestPeer_Script, DropClosesTheConnectionWithoutAnAnswerAndDelayStillAnswers) {
    eng::TestPeer peer;
    peer.Reply("/drop", eng::PeerReply::Drop());
    peer.Reply("/slow", eng::PeerReply::Text("late").After(std::chrono::milliseconds(50)));
    auto client = ClientFor(peer);
    auto dropped = client.Get("/drop");
    // False means that no HTTP response came at all, unlike an error status, which would still
    // give a response.
    EXPECT_FALSE(dropped);
    // The request is recorded even though it was never answered.
    EXPECT_EQ(peer.RequestCount(), 1u);
    auto slow = client.Get("/slow");
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->body, "late");
}

TEST(TestPeer_Lifetime, StopsWhileARequestIsStalledAndTheClientSeesNoAnswer) {
    auto peer = std::make_unique<eng::TestPeer>();
    peer->Reply("/hold", eng::PeerReply::Stall());
    // Copied out so that the client thread never touches the peer, which is destroyed while that
    // thread is still running.
    const int port = peer->Port();
    // Starts as true, so the final check passes only if the client thread really stored false.
    bool answered = true;
    std::thread client([&] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(30, 0);  // far longer than the test: only the peer's stop can end this
        answered = static_cast<bool>(c.Get("/hold"));
    });
    // Waits until the request has arrived; otherwise the peer might be stopped while idle and the
    // stalled case would go untested.
    ASSERT_TRUE(peer->WaitForRequests(1));
    peer.reset();
    // The join must come before `answered` is read, since it is a plain bool written by the other
    // thread.
    client.join();
    EXPECT_FALSE(answered);
}

TEST(TestPeer_Tls, ServesWithATestCertificateThatItsClientTrusts) {
    eng::TestCertificate cert;
    ASSERT_TRUE(cert.Ok());
    eng::TestPeer peer(cert.Files());
    ASSERT_TRUE(peer.Started());
    EXPECT_EQ(peer.BaseUrl(), "https://127.0.0.1:" + std::to_string(peer.Port()));
    peer.Reply("/secure", eng::PeerReply::Text("sealed"));

    httplib::SSLClient trusting("127.0.0.1", peer.Port());
    // The test certificate itself is given as the trusted authority, so verification can stay
    // switched on.
    trusting.set_ca_cert_path(cert.CertFile().c_str());
    trusting.enable_server_certificate_verification(true);
    auto ok = trusting.Get("/secure");
    ASSERT_TRUE(ok) << httplib::to_string(ok.error());
    EXPECT_EQ(ok->body, "sealed");

    httplib::SSLClient stranger("127.0.0.1", peer.Port());
    stranger.enable_server_certificate_verification(true);
    auto refused = stranger.Get("/secure");
    EXPECT_FALSE(refused);
    // Checking the exact error rules out other failures, such as a refused connection, that would
    // also give no response.
    EXPECT_EQ(refused.error(), httplib::Error::SSLServerVerification);
}

}  // namespace
