/*
 * Turns label text into coloured runs, either as one plain run or by reading colour tags. A single
 * left-to-right scan cuts the text at tags it recognises and hands the pieces, with the innermost
 * open colour, to a writer that refills the caller's run list. Tags that can't be read stay in the
 * text as ordinary characters. The variants that return a vector wrap those that fill a list,
 * which lets a caller that parses often reuse its list.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <utility>

namespace engine::ui {
namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit; ParseColorName relies on the negative
// value to reject bad input.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes runs over those already in the vector, so their strings keep their storage.
struct RunWriter {
  BlockVector<TextRun>& runs;
  size_t used = 0;
  void Append(std::string_view piece, Color color) {
    if (piece.empty()) return;
    // Neighbouring pieces of the same colour join into one run, so a tag that repeats the current
    // colour doesn't split the text.
    if (used > 0 && runs[used - 1].color == color) {
      runs[used - 1].text += piece;
      return;
    }
    if (used == runs.size()) runs.emplace_back();
    runs[used].text.assign(piece);
    runs[used].color = color;
    ++used;
  }
  void Finish() { runs.resize(used); }
};

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

}  // namespace

// Reads `#RRGGBB`, `#RRGGBBAA` or a listed name. Names must match exactly, in lower case; anything
// else gives nullopt, which leaves the tag visible as text.
std::optional<Color> ParseColorName(std::string_view name) {
  if (!name.empty() && name.front() == '#') {
    std::string_view hex = name.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255 for the six-digit form: "#FF8000" gives 255, 128, 0, 255.
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i / 2] = hi * 16 + lo;
    }
    return Color::Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  static const std::pair<std::string_view, Color> kNamed[] = {
      {"white", Color::White()},
      {"black", Color::Black()},
      {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"orange", Color::Bytes(255, 165, 0)},
      // The rest of the usual rich-text names, at their web values.
      {"lime", Color::Bytes(0, 255, 0)},
      {"aqua", Color::Bytes(0, 255, 255)},
      {"fuchsia", Color::Bytes(255, 0, 255)},
      {"brown", Color::Bytes(165, 42, 42)},
      {"darkblue", Color::Bytes(0, 0, 160)},
      {"lightblue", Color::Bytes(173, 216, 230)},
      {"maroon", Color::Bytes(128, 0, 0)},
      {"navy", Color::Bytes(0, 0, 128)},
      {"olive", Color::Bytes(128, 128, 0)},
      {"purple", Color::Bytes(128, 0, 128)},
      {"silver", Color::Bytes(192, 192, 192)},
      {"teal", Color::Bytes(0, 128, 128)},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"clear", Color::Clear()},
  };
  for (const auto& [n, c] : kNamed)
    if (n == name) return c;
  return std::nullopt;
}

std::vector<TextRun> PlainRuns(std::string_view text, Color baseColor) {
  BlockVector<TextRun> runs;
  PlainRunsInto(text, baseColor, runs);
  return {runs.begin(), runs.end()};
}

// Empty text gives no runs at all, not one empty run. `text` must not view a string inside `runs`,
// since that string is overwritten here.
void PlainRunsInto(std::string_view text, Color baseColor, BlockVector<TextRun>& runs) {
  if (text.empty()) {
    runs.clear();
    return;
  }
  runs.resize(1);
  runs[0].text.assign(text);
  runs[0].color = baseColor;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
  BlockVector<TextRun> runs;
  ParseRichTextInto(text, baseColor, runs);
  return {runs.begin(), runs.end()};
}

// With a white base, "a<color=red>b</color>c" gives "a" white, "b" red and "c" white. A colour
// left open lasts to the end of the text. `text` must not point into `out`, whose strings are
// rewritten while the scan still reads it.
void ParseRichTextInto(std::string_view text, Color baseColor, BlockVector<TextRun>& out) {
  RunWriter runs{out};
  static thread_local std::vector<Color> stack;  // parsing never nests
  // The base colour sits at the bottom and is not popped, so stack.back() is valid throughout.
  stack.assign(1, baseColor);
  size_t pieceStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    std::string_view rest = text.substr(i);
    // With no colour open, a closing tag falls through and stays in the text.
    if (rest.starts_with(kClose) && stack.size() > 1) {
      runs.Append(text.substr(pieceStart, i - pieceStart), stack.back());
      stack.pop_back();
      i += kClose.size();
      pieceStart = i;
      continue;
    }
    if (rest.starts_with(kOpen)) {
      size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
        // Takes off one pair of matching quotes; the size check keeps a lone quote from counting
        // as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
          value = value.substr(1, value.size() - 2);
        if (std::optional<Color> color = ParseColorName(value)) {
          runs.Append(text.substr(pieceStart, i - pieceStart), stack.back());
          stack.push_back(*color);
          // `end` counts from the '<' at i, so this lands just past the '>'.
          i += end + 1;
          pieceStart = i;
          continue;
        }
      }
    }
    ++i;
  }
  // The text after the last tag, or the whole text if no tag was recognised.
  runs.Append(text.substr(pieceStart), stack.back());
  runs.Finish();
}

}  // namespace engine::ui
