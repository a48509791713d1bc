// The preference store's file format, apart from the file itself: the store reads and writes
// through these, and the fuzz target feeds them any bytes.
//
// One entry per line, keys and texts percent-escaped so that any bytes survive:
//   lanerush-preferences 1
//   i <key> <integer>
//   s <key> <text>
//   end <number of entries>
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine::prefs_detail {

using Value = std::variant<int, std::string>;
using Entries = std::map<std::string, Value, std::less<>>;

struct ParsedStore {
  bool header = false;      // the first line names this format; without it nothing else is read
  Entries entries;          // every readable entry
  size_t badLines = 0;      // lines that are not an entry of the format, skipped
  size_t firstBadLine = 0;  // its number, from 1
  bool complete = false;    // the end line is there, last, and counts the entries read
};

ParsedStore ParseStore(std::string_view text);
std::string FormatStore(const Entries& entries);

}  // namespace engine::prefs_detail
