// The server's offer texts read into what the game needs from them. An offer is one line of
// ";"-separated fields: a mission has six (two the server keeps for itself, the item kind, the
// count, the reward kind and amount), a challenge five (two for the server, the word, the
// reward kind and "min,max" of the amount). The texts come from outside, so anything that
// would not make a playable offer reads as no offer: a wrong field count, a number field that
// is not plain digits, an item or reward kind the game does not have, a count of zero, a word
// that is empty, too long or not letters and digits, a reward range whose max is below its min.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct MissionOffer {
  int item = 0;  // index into Modules::listMissions
  int count = 0;
  int bonusKind = 0;  // 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters
  int bonusAmount = 0;
};

struct ChallengeOffer {
  std::vector<std::string> letters;  // one text per letter of the word, in order
  int bonusKind = 0;
  int bonusMin = 0, bonusMax = 0;  // the amount is drawn from min inclusive to max exclusive
};

// The longest word a challenge may ask for: its letters must fit on the run's panel.
inline constexpr size_t kMaxChallengeLetters = 12;
// Reward kinds the game can pay.
inline constexpr int kRewardKinds = 5;

// `itemKinds`: how many mission item kinds the game has.
std::optional<MissionOffer> ReadMissionOffer(const std::string& text, size_t itemKinds);
std::optional<ChallengeOffer> ReadChallengeOffer(const std::string& text);
