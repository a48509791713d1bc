/*
 * Both readers split the text at semicolons, check the field count, and convert and check each
 * field before anything is returned, so a caller gets a complete offer or none. The first two
 * fields are skipped unread.
 */
#include "MissionOffer.h"

#include <cctype>

namespace {

// Empty pieces are kept, so the result has one item more than there are semicolons: "a;;b" gives
// three, and a trailing semicolon adds an empty last one that fails the count check.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t semi = text.find(';', start);
    out.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

// Plain decimal digits, at most six of them: no offer needs more, and no sum of them can
// overflow a total.
std::optional<int> Number(const std::string& field) {
  if (field.empty() || field.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<MissionOffer> ReadMissionOffer(const std::string& text, size_t itemKinds) {
  if (text.empty() || text == "null") return std::nullopt;
  const std::vector<std::string> f = Fields(text);
  if (f.size() != 6) return std::nullopt;
  auto item = Number(f[2]), count = Number(f[3]), kind = Number(f[4]), amount = Number(f[5]);
  if (!item || !count || !kind || !amount) return std::nullopt;
  // Number never yields a negative, so the cast to size_t is exact and the item and reward kinds
  // need only an upper bound.
  if (static_cast<size_t>(*item) >= itemKinds || *count < 1 || *kind >= kRewardKinds || *amount < 1)
    return std::nullopt;
  return MissionOffer{*item, *count, *kind, *amount};
}

std::optional<ChallengeOffer> ReadChallengeOffer(const std::string& text) {
  if (text.empty() || text == "null") return std::nullopt;
  const std::vector<std::string> f = Fields(text);
  if (f.size() != 5) return std::nullopt;
  const std::string& word = f[2];
  if (word.empty() || word.size() > kMaxChallengeLetters) return std::nullopt;
  ChallengeOffer offer;
  // "CAT" becomes "C", "A", "T". The cast matters because isalnum is undefined for negative char
  // values.
  for (char c : word) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    offer.letters.emplace_back(1, c);
  }
  auto kind = Number(f[3]);
  const size_t comma = f[4].find(',');
  if (!kind || *kind >= kRewardKinds || comma == std::string::npos) return std::nullopt;
  // "50,100" gives 50 and 100. A second comma would land in the upper part and fail there as a
  // non-digit.
  auto low = Number(f[4].substr(0, comma)), high = Number(f[4].substr(comma + 1));
  if (!low || !high || *high < *low || *low < 1) return std::nullopt;
  offer.bonusKind = *kind;
  offer.bonusMin = *low;
  offer.bonusMax = *high;
  return offer;
}
