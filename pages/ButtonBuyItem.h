// A buy button of a single-use good in the shop. The price is the number on its cost label; a
// refused buy shows its reason in red under the button for a second.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

class ButtonBuyItem : public engine::Script<ButtonBuyItem> {
 public:
  static void RegisterMethods(engine::MethodRegistry<ButtonBuyItem>& r) {
    r.Add("ButtonClick", &ButtonBuyItem::ButtonClick);
    r.Add("ReturnValueTotal", &ButtonBuyItem::ReturnValueTotal);
  }

  int codeItem = 0;  // 2 hoverboard, 3 mystery box, 4 headstart, 5 score booster
  TextRef textCost;
  TextRef textNote;
  TextRef textCoin;  // the page's coin total
  engine::Color colorNotCoin{1, 0, 0, 1};
  engine::Color originColorNote = engine::Color::White();  // the note's own, taken at start

  void Start() override;
  void ButtonClick();
  void ReturnValueTotal();

 private:
  void ShowError(const std::string& text);
};
