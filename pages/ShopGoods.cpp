/*
 * Turns the shop's numeric codes into pointers to the live values in Modules and to the functions
 * that save them, so a caller can change a value in place and then save it. Goods and upgrades are
 * numbered separately: 2 is the hoverboard stock in StockOf but the magnet level in UpgradeOf. An
 * unknown code gives null pointers, which the caller must check, as StockLine does.
 */
#include "ShopGoods.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "floor/AllLanguages.h"

namespace shop {

Stock StockOf(int codeItem) {
  switch (codeItem) {
    case 2:
      return {&Modules::totalSkis, &Modules::maxHoverboard, &Modules::SaveSkis};
    case 4:
      return {&Modules::totalHeadStart, &Modules::maxHeadstart, &Modules::SaveHeadStart};
    case 5:
      return {&Modules::totalScoreBooster, &Modules::maxScorebooster, &Modules::SaveScoreBooster};
    default:
      return {};
  }
}

std::string StockLine(int codeItem) {
  const std::string total = AllLanguages::Text(AllLanguages::shopTotal) + " ";
  switch (codeItem) {
    case 0:
      return total + std::to_string(Modules::totalCoin);
    case 1:
      return total + std::to_string(Modules::totalKey);
    case 3:
      return AllLanguages::Text(AllLanguages::shopUseRight);
    default:
      if (const Stock stock = StockOf(codeItem); stock.count)
        return total + std::to_string(*stock.count);
      return "";
  }
}

Upgrade UpgradeOf(int codeItem) {
  switch (codeItem) {
    case 0:
      return {&Modules::levelUpgradeRocket, &Modules::SaveLevelRocket};
    case 1:
      return {&Modules::levelUpgradePower, &Modules::SaveLevelPower};
    case 2:
      return {&Modules::levelUpgradeMagnet, &Modules::SaveLevelMagnet};
    case 3:
      return {&Modules::levelUpgradeXPoint, &Modules::SaveLevelXPoint};
    case 4:
      return {&Modules::levelUpgradeCable, &Modules::SaveLevelCable};
    case 5:
      return {&Modules::levelUpgradeSkis, &Modules::SaveLevelSkis};
    default:
      return {};
  }
}

float UpgradePrice(int level, float maxCost) {
  // Past the cap the doubling would overflow nothing useful: the price stays at maxCost.
  const int exponent = std::clamp(level + 1, 0, 30);
  // ldexp(1, n) is 2 to the power n, so level 0 costs 250 * 2 = 500, level 1 costs 1000 and level
  // 3 costs 4000, unless maxCost is lower.
  return std::min(250.0f * std::ldexp(1.0f, exponent), maxCost);
}

std::string PriceText(float price) {
  char buffer[32];
  // to_chars writes no terminating zero, so the string must end at result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, price);
  return std::string(buffer, result.ptr);
}

}  // namespace shop
