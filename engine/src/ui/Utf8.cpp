/*
 * Converts between UTF-8 bytes and code points, and counts or cuts text by code point. The
 * counting and cutting functions step through the text with the same decoder, so they agree on
 * where characters begin even in malformed input. Invalid input becomes a replacement character
 * and doesn't stop the scan.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui {

// Needs pos < text.size() and moves pos on by at least one byte, so loops over it end. For C3 A9
// the lead gives 3, and (3 << 6) | 0x29 is U+00E9.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  int extra;
  char32_t cp;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07;
  } else {
    ++pos;
    return kReplacementCharacter;
  }
  // A sequence cut off by the end of the text uses up one byte only, so the bytes after it are
  // looked at again on their own.
  if (pos + extra >= text.size()) {
    ++pos;
    return kReplacementCharacter;
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char c = byte(pos + i);
    if ((c & 0xC0) != 0x80) {
      ++pos;
      return kReplacementCharacter;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  pos += extra + 1;
  // Rejects overlong forms, values past the Unicode range and surrogates. The whole sequence is
  // already consumed by now: C0 80 gives one replacement character, not two.
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return kReplacementCharacter;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values out of range are replaced, so what is appended can be decoded again. As
  // an example, U+20AC becomes E2 82 AC.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t CodePointCount(std::string_view text) {
  size_t n = 0;
  for (size_t pos = 0; pos < text.size(); ++n) DecodeUtf8(text, pos);
  return n;
}

size_t Utf16Length(std::string_view text) {
  size_t n = 0;
  // Code points above U+FFFF take a surrogate pair in UTF-16, hence two units.
  for (size_t pos = 0; pos < text.size();) n += DecodeUtf8(text, pos) > 0xFFFF ? 2 : 1;
  return n;
}

// Returns a view into `text`, valid only as long as its storage; a count beyond the end gives the
// whole text.
std::string_view FirstCodePoints(std::string_view text, size_t count) {
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < text.size(); ++n) DecodeUtf8(text, pos);
  return text.substr(0, pos);
}

// Scans from the front so that malformed bytes split just as they do in the other functions. Empty
// text gives 0.
size_t LastCodePointStart(std::string_view text) {
  size_t last = text.size();
  for (size_t pos = 0; pos < text.size();) {
    last = pos;
    DecodeUtf8(text, pos);
  }
  return last;
}

}  // namespace engine::ui
