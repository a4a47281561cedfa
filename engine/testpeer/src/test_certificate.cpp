/*
 * Builds a self-signed certificate in memory with OpenSSL and writes it and its key to a temporary
 * folder. The constructor makes the folder, the key, the certificate and the files in that order,
 * and stops at the first failure with ok_ still false. The destructor removes the folder whichever
 * later step failed.
 */
#include "engine/testpeer/test_certificate.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/log.hpp"

namespace eng {
namespace {

// One deleter for several C types; the pointer type picks the overload.
struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(FILE* f) const { std::fclose(f); }
};

bool AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject. The "hash" key identifier is computed from the
    // subject given here.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, Free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    // X509_add_ext stores a copy, so `ext` is still ours to free; -1 appends.
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

std::unique_ptr<X509, Free> MakeCertificate(EVP_PKEY* key, const std::vector<std::string>& altNames) {
    std::unique_ptr<X509, Free> cert(X509_new());
    if (!cert) return nullptr;
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // The early start tolerates a client clock up to an hour behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    // Must precede the extensions, since the key identifier hashes this key.
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("loopback test peer"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    std::string alt;
    for (const auto& n : altNames) alt += (alt.empty() ? "" : ",") + n;
    if (!AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
        !AddExtension(cert.get(), NID_subject_key_identifier, "hash") ||
        (!alt.empty() && !AddExtension(cert.get(), NID_subject_alt_name, alt)))
        return nullptr;
    // Signing comes last because the signature covers everything set above.
    if (X509_sign(cert.get(), key, EVP_sha256()) == 0) return nullptr;
    return cert;
}

}  // namespace

TestCertificate::TestCertificate(const std::vector<std::string>& altNames) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zg-test-cert-XXXXXX").string();
    // mkdtemp writes the final name into `pattern`. On failure dir_ stays empty, so the destructor
    // removes nothing.
    if (!mkdtemp(pattern.data())) {
        Log::Error("TestCertificate: no temporary folder");
        return;
    }
    dir_ = pattern;
    certFile_ = dir_ + "/cert.pem";
    keyFile_ = dir_ + "/key.pem";

    std::unique_ptr<EVP_PKEY, Free> key(EVP_EC_gen("P-256"));
    auto cert = key ? MakeCertificate(key.get(), altNames) : nullptr;
    if (!cert) {
        Log::Error("TestCertificate: the certificate could not be made");
        return;
    }
    std::unique_ptr<FILE, Free> certOut(std::fopen(certFile_.c_str(), "w"));
    std::unique_ptr<FILE, Free> keyOut(std::fopen(keyFile_.c_str(), "w"));
    // The null cipher leaves the key unencrypted, so it loads without a passphrase.
    ok_ = certOut && keyOut && PEM_write_X509(certOut.get(), cert.get()) == 1 &&
          PEM_write_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (!ok_) Log::Error("TestCertificate: the PEM files could not be written");
}

TestCertificate::~TestCertificate() {
    // The error_code overload reports failure without throwing from the destructor.
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

}  // namespace eng
