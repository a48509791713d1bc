// HTTPS when the operator gives a certificate and its key.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <string>

#include "LocalServer.h"
#include "TempFolder.h"

namespace scored {
namespace {

// A self-signed certificate for 127.0.0.1, valid for an hour.
void WriteCertificate(const std::string& certFile, const std::string& keyFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  ASSERT_NE(key, nullptr);
  X509* cert = X509_new();
  // The version field counts from zero, so 2 means X.509 v3.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Both times are offsets in seconds from the current time: 0 for the start and 3600 for the end.
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Naming the subject as issuer and signing with the certificate's own key makes it self-signed.
  // The signature covers the fields set above, so signing has to stay last.
  X509_set_issuer_name(cert, name);
  // X509_sign returns the size of the signature, or 0 when it fails.
  ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
  FILE* out = std::fopen(certFile.c_str(), "w");
  PEM_write_X509(out, cert);
  std::fclose(out);
  out = std::fopen(keyFile.c_str(), "w");
  // With no cipher and no passphrase the key is written unencrypted, so reading it needs no
  // password.
  PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
  X509_free(cert);
  EVP_PKEY_free(key);
}

TEST(Tls, ServesHttpsWithTheOperatorsCertificate) {
  scored_test::TempFolder folder;
  std::string cert = (folder / "cert.pem").string(), key = (folder / "key.pem").string();
  WriteCertificate(cert, key);
  ServerConfig config =
      scored_test::TestConfig((folder / "s.sqlite").string(), (folder / "log").string());
  config.certFile = cert;
  config.keyFile = key;
  scored_test::LocalServer server(config);
  EXPECT_TRUE(server.server().tls());

  httplib::SSLClient secure("127.0.0.1", server.port());
  secure.enable_server_certificate_verification(false);  // self-signed
  secure.set_connection_timeout(10, 0);
  auto board = secure.Post("/GetScoreZV.php", "table=useZorvane&limit=30",
                           "application/x-www-form-urlencoded");
  ASSERT_TRUE(board) << httplib::to_string(board.error());
  EXPECT_EQ(board->status, 200);
  EXPECT_EQ(board->body, "null");

  // Plain HTTP gets no answer from the HTTPS port.
  httplib::Client plain("127.0.0.1", server.port());
  plain.set_read_timeout(5, 0);
  auto refused = plain.Post("/GetScoreZV.php", "table=useZorvane&limit=30",
                            "application/x-www-form-urlencoded");
  // Either outcome counts: no response at all, or a response whose status is not 200.
  EXPECT_TRUE(!refused || refused->status != 200);
}

TEST(Tls, AKeyThatDoesNotFitStopsTheStart) {
  scored_test::TempFolder folder;
  std::string cert = (folder / "cert.pem").string(), key = (folder / "key.pem").string();
  std::string otherCert = (folder / "other.pem").string(),
              otherKey = (folder / "other.key").string();
  // Each call makes a fresh key, so both pairs are valid in themselves. Taking the certificate
  // from the first and the key from the second leaves the mismatch as the only fault.
  WriteCertificate(cert, key);
  WriteCertificate(otherCert, otherKey);
  ServerConfig config =
      scored_test::TestConfig((folder / "s.sqlite").string(), (folder / "log").string());
  config.certFile = cert;
  config.keyFile = otherKey;
  // The throw has to come out of the constructor, so no caller ever holds a server with such a
  // pair.
  EXPECT_THROW(ScoreServer{config}, std::runtime_error);
}

}  // namespace
}  // namespace scored
