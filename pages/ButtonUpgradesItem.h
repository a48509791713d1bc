// The buy button of an upgrade row: one more level for the price on the row. A refused buy
// shows its reason in place of the bar for a second.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "floor/Modules.h"

class ButtonUpgradesItem : public engine::Script<ButtonUpgradesItem> {
 public:
  static void RegisterMethods(engine::MethodRegistry<ButtonUpgradesItem>& r) {
    r.Add("ButtonClick", &ButtonUpgradesItem::ButtonClick);
    r.Add("ReturnValueTotal", &ButtonUpgradesItem::ReturnValueTotal);
  }

  int codeItem = 0;  // as UpgradesController
  ObjectRef progressBox;
  TextRef textCost;
  TextRef textNote;
  TextRef textCoin;  // the page's coin total
  engine::Color colorError{1, 0, 0, 1};
  engine::Color originColorNote = engine::Color::White();  // the note's own, taken at start

  void Start() override;
  void ButtonClick();
  void ShowError(const std::string& errorData);
  void ReturnValueTotal();
};
