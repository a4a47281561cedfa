// https against a loopback peer with a throw-away certificate: the chain and the host name
// are always checked; an extra CA file only adds a trust anchor.

#include <gtest/gtest.h>

#include "engine/testpeer/test_certificate.hpp"
#include "engine/testpeer/test_peer.hpp"
#include "http_fixture.hpp"

namespace {

struct TlsCase {
    // Also becomes the end of the test's name through the generator below, so it may hold just
    // letters and digits and must differ from case to case.
    const char* name;
    std::vector<std::string> altNames;  // what the peer's certificate is for
    bool passCaFile;
    eng::HttpOutcome outcome;
    // Text the error must contain. An empty fragment is found in whatever text there is, so the
    // success case places no demand on it.
    const char* errorFragment;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const TlsCase& c, std::ostream* out) { *out << c.name; }

class Http_Tls : public httptest::HttpTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(Http_Tls, ChecksChainAndHostName) {
    const TlsCase& c = GetParam();
    eng::TestCertificate cert(c.altNames);
    // Without a certificate the failing cases could pass for the wrong reason, so the test stops
    // here.
    ASSERT_TRUE(cert.Ok());
    eng::TestPeer peer(cert.Files());
    ASSERT_TRUE(peer.Started());
    peer.Reply("/secure", eng::PeerReply::Json(R"({"ok":true})"));
    eng::HttpRequest request = eng::HttpRequest::PostBody(peer.Url("/secure"), "{}", "application/json; charset=utf-8");
    if (c.passCaFile) request.extraCaFile = cert.CertFile();

    for (bool polled : {false, true}) {
        const eng::HttpResult r = polled ? SendPolled(request) : client_->Send(request);
        EXPECT_EQ(r.outcome, c.outcome) << (polled ? "polled: " : "blocking: ") << r.error;
        EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << r.error;
        // A rejected certificate must not be reported as a time-out, which a caller may want to
        // retry.
        EXPECT_FALSE(r.timedOut);
    }
    // Two requests on success, one blocking and one polled. On rejection the handshake ends before
    // the request is written, so the peer counts none.
    const size_t answered = c.outcome == eng::HttpOutcome::Success ? 2u : 0u;
    EXPECT_EQ(peer.RequestCount(), answered) << "a rejected server must never see the request";
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, Http_Tls,
    ::testing::Values(TlsCase{"UntrustedSelfSigned", {"IP:127.0.0.1"}, false, eng::HttpOutcome::ConnectionError, "certificate"},
                      TlsCase{"TrustedThroughExtraCaFile", {"IP:127.0.0.1"}, true, eng::HttpOutcome::Success, ""},
                      TlsCase{"TrustedButForAnotherHost", {"DNS:game.example.invalid"}, true,
                              eng::HttpOutcome::ConnectionError, "127.0.0.1"}),
    [](const auto& param) { return std::string(param.param.name); });

using Http_TlsSetup = httptest::HttpTest;

TEST_F(Http_TlsSetup, UnreadableExtraCaFileIsRefusedBeforeSending) {
    eng::TestPeer peer;
    eng::HttpRequest request = eng::HttpRequest::Get(peer.Url("/x"));
    request.extraCaFile = "/nonexistent/ca.pem";
    const eng::HttpResult r = client_->Send(request);
    EXPECT_EQ(r.outcome, eng::HttpOutcome::ConnectionError);
    // The error names the CA file as the cause, so that a wrong path is not mistaken for a server
    // that cannot be reached.
    EXPECT_NE(r.error.find("CA file"), std::string::npos) << r.error;
    EXPECT_EQ(peer.RequestCount(), 0u);
}

}  // namespace
