// The race wins that pay: the 3rd, 10th and 30th win each pay once, and the count of wins stops
// at 100. A player whose step record lags behind the count (a profile from before the steps, or
// edited) receives every step missed at once.
#pragma once

#include <string>

struct WinMilestone {
  int bonusCoins = 0;       // 0: nothing paid by this win
  std::string stringTitle;  // "" without a payment
};

// Counts one more win into `totalWin` (unless it is at the cap) and moves `bonusWin` (0..3, the
// steps paid so far) up to the steps the count has reached. `winXTimes` is the localized title
// with "?" standing for the step's count.
WinMilestone CountWin(int& totalWin, int& bonusWin, const std::string& winXTimes);
