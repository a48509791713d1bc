/*
 * Shows one upgrade on its shop row: Start fills the row and hides the note, and LoadDataNow can
 * be called again to refresh the price and the bar.
 */
#include "UpgradesController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pages/ShopGoods.h"

void UpgradesController::Start() {
  LoadDataNow();
  if (textNote) textNote->gameObject().SetActive(false);
}

void UpgradesController::LoadDataNow() {
  const shop::Upgrade upgrade = shop::UpgradeOf(codeItem);
  if (!upgrade.level) return;
  const int level = *upgrade.level;
  if (textCost) textCost->SetText(shop::PriceText(shop::UpgradePrice(level, maxCost)));
  // The casts keep the fraction: level 3 of 6 fills 0.5, where integer division would give 0.
  if (progressBox && Modules::maxLevelItem > 0)
    progressBox->SetFillAmount(static_cast<float>(level) /
                               static_cast<float>(Modules::maxLevelItem));
}
