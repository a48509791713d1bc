/*
 * Checks single values byte by byte, without regard to the locale. The functions share no state
 * and do not call each other.
 */
#include "server/FieldChecks.h"

namespace scored {

bool IsUtf8(std::string_view text, size_t& codePoints) {
  codePoints = 0;
  size_t i = 0;
  while (i < text.size()) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length;
    uint32_t value;
    if (lead < 0x80) {
      length = 1;
      value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
    } else {
      return false;  // a continuation byte first, or a lead byte no valid text uses
    }
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
      value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length: the least value that needs that many bytes. E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong; F4 90 80 80 gives 0x110000, above the last code point.
    static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF) return false;
    if (value >= 0xD800 && value <= 0xDFFF) return false;
    i += length;
    ++codePoints;
  }
  return true;
}

bool IsFieldSafe(std::string_view text) {
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == ';') return false;
  }
  return true;
}

bool ParseDigits(std::string_view text, int64_t max, int64_t& value) {
  // More digits than any accepted number has would only be leading zeros or an overflow.
  if (text.empty() || text.size() > 18) return false;
  // Eighteen digits stay below 10^18, which int64_t holds, so the loop cannot overflow. `value` is
  // written only on success.
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > max) return false;
  value = v;
  return true;
}

bool IsCountryCode(std::string_view text) {
  if (text == "Null") return true;
  return text.size() == 2 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'A' && text[1] <= 'Z';
}

bool OnlyOf(std::string_view text, std::string_view allowed) {
  // An empty text passes, so a caller that needs at least one character must test for that itself.
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace scored
