// UTF-8 helpers for widgets and text: walking code points, counting them and cutting a text at a
// code point boundary. Malformed bytes count as one code point each (U+FFFD), so nothing loops
// forever or reads past the end on bad input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ui {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it. `pos` must be < size.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t codePoint);

size_t CodePointCount(std::string_view text);
// UTF-16 units: code points above U+FFFF count twice (what a phone's text field counts).
size_t Utf16Length(std::string_view text);
// The first `count` code points of `text`.
std::string_view FirstCodePoints(std::string_view text, size_t count);
// Byte offset of the start of the last code point (text.size() when empty).
size_t LastCodePointStart(std::string_view text);

}  // namespace engine::ui
