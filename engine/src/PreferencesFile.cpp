/*
 * Turns preference entries into line-based text and back. The text is a header line, one line per
 * entry with its kind, key and value, and an end line with the entry count. FormatStore escapes
 * keys and strings so that no space or newline remains in them, which lets ParseStore split at
 * these characters without further quoting. ParseStore keeps the lines it can read and reports
 * damage through the counters and flags of its result.
 */
#include "PreferencesFile.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace engine::prefs_detail {
namespace {

constexpr std::string_view kHeader = "lanerush-preferences 1";

std::string Escape(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  // The unsigned type matters: a byte from 0x80 up would be negative as a signed char and give a
  // wrong table index.
  for (unsigned char c : s) {
    // The percent sign is escaped too, so that Unescape can tell it from an escape: "a b%" becomes
    // "a%20b%25".
    if (c <= 0x20 || c == '%' || c >= 0x7F) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must be present: "%41" gives "A", while "%4" at the end is refused.
    if (i + 2 >= s.size()) return false;
    int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// The whole field must be the number: "1.5" or "12abc" is not an integer entry of 1 or 12.
template <class T>
std::optional<T> WholeNumber(std::string_view field) {
  T value{};
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  // A number out of range for T is refused here as well, not clamped.
  if (ec != std::errc() || end != field.data() + field.size() || field.empty()) return {};
  return value;
}

// Splits "kind key value" at its first two spaces; the value may be empty and holds no space.
bool SplitEntry(std::string_view line, std::string_view& kind, std::string_view& key,
                std::string_view& value) {
  size_t a = line.find(' ');
  if (a == std::string_view::npos) return false;
  size_t b = line.find(' ', a + 1);
  if (b == std::string_view::npos) return false;
  kind = line.substr(0, a);
  key = line.substr(a + 1, b - a - 1);
  value = line.substr(b + 1);
  return value.find(' ') == std::string_view::npos;
}

// Entries change only once the whole line has proved readable; a repeated key takes the later
// value.
bool ReadEntry(std::string_view line, Entries& entries) {
  std::string_view kind, rawKey, rawValue;
  std::string key;
  if (!SplitEntry(line, kind, rawKey, rawValue) || !Unescape(rawKey, key)) return false;
  if (kind == "i") {
    std::optional<int32_t> v = WholeNumber<int32_t>(rawValue);
    if (!v) return false;
    entries.insert_or_assign(std::move(key), Value(static_cast<int>(*v)));
    return true;
  }
  if (kind == "s") {
    std::string value;
    if (!Unescape(rawValue, value)) return false;
    entries.insert_or_assign(std::move(key), Value(std::move(value)));
    return true;
  }
  return false;
}

}  // namespace

ParsedStore ParseStore(std::string_view text) {
  ParsedStore parsed;
  size_t number = 0;
  bool ended = false;
  auto bad = [&] {
    // Lines count from 1 with the header included, and only the first bad one is remembered.
    if (parsed.badLines++ == 0) parsed.firstBadLine = number;
  };
  while (!text.empty()) {
    ++number;
    const size_t newline = text.find('\n');
    // A last line without its newline was cut short: its value may be cut too.
    const bool whole = newline != std::string_view::npos;
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(whole ? newline + 1 : text.size());
    if (number == 1) {
      parsed.header = whole && line == kHeader;
      if (!parsed.header) return parsed;
      continue;
    }
    // Anything after the end line is bad, a second end line included.
    if (!whole || ended) {
      bad();
      continue;
    }
    if (line.starts_with("end ")) {
      std::optional<size_t> count = WholeNumber<size_t>(line.substr(4));
      if (!count) {
        bad();
        continue;
      }
      ended = true;
      // The count is compared with distinct keys: three entry lines of which two share a key leave
      // 2 entries, so "end 3" does not match.
      parsed.complete = *count == parsed.entries.size() && parsed.badLines == 0;
      continue;
    }
    if (!ReadEntry(line, parsed.entries)) bad();
  }
  // Bad lines after the end line come too late for the check made there.
  if (parsed.badLines > 0) parsed.complete = false;
  return parsed;
}

std::string FormatStore(const Entries& entries) {
  std::string data = std::string(kHeader) + "\n";
  for (const auto& [key, value] : entries) {
    if (auto* i = std::get_if<int>(&value))
      data += "i " + Escape(key) + " " + std::to_string(*i) + "\n";
    else
      data += "s " + Escape(key) + " " + Escape(std::get<std::string>(value)) + "\n";
  }
  // The count reveals a file that lost whole lines, which would otherwise look intact.
  data += "end " + std::to_string(entries.size()) + "\n";
  return data;
}

}  // namespace engine::prefs_detail
