#include "ButtonBuyItem.h"

#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/RoofLinks.h"
#include "pages/PageOpenMysteryBox.h"
#include "pages/ShopGoods.h"

namespace {
constexpr float kNoteSeconds = 1.0f;  // an error shows this long, then the stock line again
}

void ButtonBuyItem::Start() {
  if (textNote) originColorNote = textNote->color();
}

void ButtonBuyItem::ButtonClick() {
  if (textNote) textNote->SetFont(AllLanguages::FontB());
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const int price = textCost ? Modules::IntParseFast(textCost->text()) : 0;
  // The coin test first: a full stock with too few coins still says the coins are short.
  if (Modules::totalCoin < price) {
    ShowError(AllLanguages::Text(AllLanguages::shopNotEnough));
    return;
  }
  if (codeItem == 3) {
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    if (textCoin) textCoin->SetText(std::to_string(Modules::totalCoin));
    // The box opens at once; it is never kept in stock.
    Modules::nextPageOpenBox = "ShopItems";
    if (Modules::containOpenBox) Modules::containOpenBox->SetActive(true);
    if (Modules::containShopItem) Modules::containShopItem->SetActive(false);
    // The bought box is not counted: the box page's count stays as the runs left it.
    if (PageOpenMysteryBox* box = PageOpenMysteryBox::On(Modules::containOpenBox)) box->CallStart();
    return;
  }
  const shop::Stock stock = shop::StockOf(codeItem);
  if (!stock.count) return;
  if (*stock.count >= *stock.limit) {
    ShowError(AllLanguages::Text(AllLanguages::shopMaxNumber));
    return;
  }
  *stock.count += 1;
  Modules::totalCoin -= price;
  Modules::SaveCoin();
  if (textCoin) textCoin->SetText(std::to_string(Modules::totalCoin));
  stock.save();
  if (textNote) textNote->SetText(shop::StockLine(codeItem));
}

void ButtonBuyItem::ShowError(const std::string& text) {
  if (textNote) {
    textNote->SetText(text);
    textNote->SetColor(colorNotCoin);
  }
  Invoke("ReturnValueTotal", kNoteSeconds);
}

void ButtonBuyItem::ReturnValueTotal() {
  if (!textNote) return;
  textNote->SetText(shop::StockLine(codeItem));
  textNote->SetColor(originColorNote);
}
