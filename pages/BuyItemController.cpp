/*
 * Fills the row's label with the stock line for codeItem; a row without a label is skipped.
 */
#include "BuyItemController.h"

#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "pages/ShopGoods.h"

void BuyItemController::LoadDataNow() {
  if (!textTotal) return;
  textTotal->SetFont(AllLanguages::FontB());
  textTotal->SetText(shop::StockLine(codeItem));
}
