/*
 * Adds a win to the count and pays, from a small table, the steps the count has reached beyond the
 * player's record, then moves that record up.
 */
#include "online/WinMilestones.h"

#include <array>

namespace {
struct Step {
  int wins;
  int coins;
};
// Step k (1-based) pays when the count reaches `wins` and bonusWin is still below k.
constexpr std::array<Step, 3> kSteps{{{3, 1000}, {10, 5000}, {30, 10000}}};
constexpr int kMaxWins = 100;
}  // namespace

WinMilestone CountWin(int& totalWin, int& bonusWin, const std::string& winXTimes) {
  WinMilestone paid;
  if (totalWin >= kMaxWins) return paid;
  totalWin += 1;
  int reached = 0;
  for (size_t k = 0; k < kSteps.size(); ++k) {
    // Steps must stay in ascending order of wins, as the first one not reached ends the search.
    if (totalWin < kSteps[k].wins) break;
    reached = static_cast<int>(k) + 1;
    // From 9 wins and bonusWin 0, the tenth win pays 1000 + 5000 and sets bonusWin to 2; from
    // bonusWin 1 it pays 5000.
    if (bonusWin < reached) paid.bonusCoins += kSteps[k].coins;
  }
  if (paid.bonusCoins == 0) return paid;
  bonusWin = reached;
  paid.stringTitle = winXTimes;
  const std::string count = std::to_string(kSteps[reached - 1].wins);
  for (size_t at = paid.stringTitle.find('?'); at != std::string::npos;
       at = paid.stringTitle.find('?', at + count.size()))
    paid.stringTitle.replace(at, 1, count);
  return paid;
}
