// What the shop's buttons and rows stand for: the stock of each good with its cap and save, the
// level of each upgrade with its save, and the texts written on them. Shared by the shop's
// components, which each know only their own code.
#pragma once

#include <string>

#include "floor/Modules.h"

namespace shop {

// A good with a stock (hoverboards 2, headstarts 4, score boosters 5); none for other codes.
struct Stock {
  int* count = nullptr;
  const int* limit = nullptr;
  void (*save)() = nullptr;
};
Stock StockOf(int codeItem);

// The stock line under a good: "Total: N", the mystery box's "use right after purchase", or
// nothing for a code without one.
std::string StockLine(int codeItem);

// The upgrade of a code 0..5 (jetpack, sneaker, magnet, 2x, hoverbike, hoverboard).
struct Upgrade {
  int* level = nullptr;
  void (*save)() = nullptr;
};
Upgrade UpgradeOf(int codeItem);

// The price of the next level from `level`: doubling from 500, held at `maxCost`.
float UpgradePrice(int level, float maxCost);
// A price as the buttons write it: the shortest decimal text of the number.
std::string PriceText(float price);

}  // namespace shop
