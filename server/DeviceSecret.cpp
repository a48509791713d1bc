/*
 * Turns a secret into the hex text of its SHA-256 digest with OpenSSL's one-shot digest call.
 */
#include "server/DeviceSecret.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace scored {

std::string HashDeviceSecret(std::string_view secret) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(secret.data(), secret.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high half comes first: byte 0xA7 becomes "a7", so 32 digest bytes give 64 characters.
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

}  // namespace scored
