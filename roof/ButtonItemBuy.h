// One in-run item button (a head start or a score booster) showing the count owned. A press
// uses one while the run is live; the last one closes the button, and its closing animation
// drops the other button into the freed place (AddForeDown). In the tutorial only the head
// start counts, and only at the guide's step that asks for it.
//
// The button object has the children "Icon" (image) and "Number" (text), an animator with the
// triggers "TriOpen" and "TriClose", and a PanelBody2D.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "floor/GameEnums.h"

class ButtonItemBuy : public engine::Script<ButtonItemBuy> {
 public:
  static void RegisterMethods(engine::MethodRegistry<ButtonItemBuy>& r) {
    r.Add("ClickButton", &ButtonItemBuy::ClickButton);
    r.Add("RemoveGuide", &ButtonItemBuy::RemoveGuide);
    r.Add("AddForeDown", &ButtonItemBuy::AddForeDown);
  }

  std::string codeItem;  // "headStart" or "scoreBooster"

  void ClickButton();
  void RemoveGuide();
  void AddForeDown();

 private:
  // Shows the new count and closes the button when none is left.
  void UseOne(int left);
  // The hero runs the item as bought from the button.
  void RunBought(TypeItems item);
};
