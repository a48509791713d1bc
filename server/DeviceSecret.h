// What the server keeps of a device's secret: its SHA-256, in lower-case hex. The secret itself
// is never stored or logged; a later post proves it owns the device's rows by hashing to the
// same value. The secrets are random and long (see ScoreForms.h), so a plain hash is enough.
#pragma once

#include <string>
#include <string_view>

namespace scored {

std::string HashDeviceSecret(std::string_view secret);

}  // namespace scored
