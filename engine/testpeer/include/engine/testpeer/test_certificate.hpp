#pragma once
/// A throw-away self-signed TLS certificate for https test peers.
///
/// Made with OpenSSL on construction (an EC P-256 key, valid from one hour ago for one day,
/// marked as a CA so that it can be passed to a client as its own trust anchor) and written as
/// PEM files to a fresh temporary folder, which the destructor removes.

#include <string>
#include <vector>

#include "engine/testpeer/test_peer.hpp"

namespace eng {

class TestCertificate {
public:
    /// Makes a certificate for the subject alternative names given in OpenSSL's form, such as
    /// "IP:127.0.0.1" or "DNS:localhost". Ok() is false (and an error logged) on failure.
    explicit TestCertificate(const std::vector<std::string>& altNames = {"IP:127.0.0.1", "DNS:localhost"});
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    /// True when both files were written.
    bool Ok() const noexcept { return ok_; }
    /// The certificate (PEM); also what a client trusts to accept it.
    const std::string& CertFile() const noexcept { return certFile_; }
    /// The private key (PEM).
    const std::string& KeyFile() const noexcept { return keyFile_; }
    /// Both files, for TestPeer's https constructor.
    TestPeer::TlsFiles Files() const { return {certFile_, keyFile_}; }

private:
    std::string dir_;
    std::string certFile_;
    std::string keyFile_;
    bool ok_ = false;
};

}  // namespace eng
