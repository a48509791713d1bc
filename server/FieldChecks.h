// Checks of single form values, shared by the request readers and the offers loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scored {

// Strict UTF-8: no overlong forms, no surrogate halves, nothing above U+10FFFF. On success
// `codePoints` holds the number of characters.
bool IsUtf8(std::string_view text, size_t& codePoints);

// True when the text can stand inside a board row or an offer line as one field: no ";" (the
// field separator), no line feed or other control character (rows end at a line feed).
bool IsFieldSafe(std::string_view text);

// A decimal number written with digits only (no sign, no spaces: the game's own number reader
// takes digits only) and not above `max`.
bool ParseDigits(std::string_view text, int64_t max, int64_t& value);

// Two capital letters, or "Null" when the device knows no country.
bool IsCountryCode(std::string_view text);

// Every byte is one of `allowed` (ASCII characters).
bool OnlyOf(std::string_view text, std::string_view allowed);

}  // namespace scored
