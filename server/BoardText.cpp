/*
 * Writes board rows as text in the order given, without escaping, so names and avatars must
 * already be free of separators.
 */
#include "server/BoardText.h"

namespace scored {

std::string BoardText(const std::vector<BoardRow>& rows) {
  if (rows.empty()) return "null";
  std::string text;
  text.reserve(rows.size() * 64);
  for (const BoardRow& row : rows) {
    if (!text.empty()) text += '\n';
    text += row.name;
    text += ';';
    text += row.avatar;
    text += ';';
    text += std::to_string(row.value);
  }
  return text;
}

}  // namespace scored
