/*
 * Sells one level of an upgrade at the price read from the row's label. A buy that passes the
 * checks raises the level, takes the coins, saves both and has the row reload itself. A refused
 * one hides the progress bar behind a coloured note, and ReturnValueTotal swaps them back a second
 * later.
 */
#include "ButtonUpgradesItem.h"

#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "pages/ShopGoods.h"
#include "pages/UpgradesController.h"

namespace {
constexpr float kErrorSeconds = 1.0f;
}

void ButtonUpgradesItem::Start() {
  // Kept before the first error, because ShowError overwrites the note's colour.
  if (textNote) originColorNote = textNote->color();
}

void ButtonUpgradesItem::ButtonClick() {
  if (textNote) textNote->SetFont(AllLanguages::FontB());
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const shop::Upgrade upgrade = shop::UpgradeOf(codeItem);
  // A code without an upgrade behind it has a null level, so the tap ends before coins or level
  // are touched.
  if (!upgrade.level) return;
  const int price = textCost ? Modules::IntParseFast(textCost->text()) : 0;
  // Coins are tested before the level, so a player who is short of both sees the coin message.
  if (Modules::totalCoin < price) {
    ShowError(AllLanguages::Text(AllLanguages::shopNotEnough));
    return;
  }
  if (*upgrade.level >= Modules::maxLevelItem) {
    ShowError(AllLanguages::Text(AllLanguages::shopMaxLevel));
    return;
  }
  *upgrade.level += 1;
  Modules::totalCoin -= price;
  Modules::SaveCoin();
  if (textCoin) textCoin->SetText(std::to_string(Modules::totalCoin));
  upgrade.save();
  // The row (the button's grandparent) shows the new price and bar.
  engine::GameObject* parent = gameObject().parent();
  engine::GameObject* row = parent ? parent->parent() : nullptr;
  if (row)
    if (auto* controller = row->GetComponent<UpgradesController>()) controller->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& errorData) {
  if (progressBox) progressBox->SetActive(false);
  if (textNote) {
    textNote->gameObject().SetActive(true);
    textNote->SetText(errorData);
    textNote->SetColor(colorError);
  }
  Invoke("ReturnValueTotal", kErrorSeconds);
}

void ButtonUpgradesItem::ReturnValueTotal() {
  if (progressBox) progressBox->SetActive(true);
  if (!textNote) return;
  textNote->gameObject().SetActive(false);
  textNote->SetText("");
  textNote->SetColor(originColorNote);
}
