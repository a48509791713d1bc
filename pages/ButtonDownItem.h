// The handle of an accordion row in the shop: a tap opens the row to its full height, closing
// every other open row of the list, or closes it again. The height changes by equal steps over
// `timeRun` physics steps; a row opened low on the screen also pulls the list up so it stays in
// view.
//
// The row is the handle's grandparent ("Row" -> "AllElements" -> "ButDown") and carries the
// layout element whose height changes.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

namespace engine::ui {
class LayoutElement;
class ScrollArea;
}  // namespace engine::ui

class ButtonDownItem : public engine::Script<ButtonDownItem> {
 public:
  static void RegisterMethods(engine::MethodRegistry<ButtonDownItem>& r) {
    r.Add("ButtonClick", &ButtonDownItem::ButtonClick);
    r.Add("ButtonDown", &ButtonDownItem::ButtonDown);
    r.Add("ButtonUp", &ButtonDownItem::ButtonUp);
  }

  ObjectRef listItems;                         // its children are all the rows
  float minHeightItem = 0, maxHeightItem = 0;  // canvas units, set by the layout
  int timeRun = 0;                             // physics steps an opening or closing takes
  bool statusOpen = false;
  ObjectRef objParent;                               // the scrolled content, optional
  engine::Ref<engine::ui::ScrollArea> myScrollrect;  // optional
  // Reference screen height (canvas units from the bottom) under which an opening row also
  // scrolls the content.
  float pointWorld = 0;
  float originElas = 0, originDeceler = 0;  // the scroll area's own, taken when this starts
  engine::Ref<engine::ui::LayoutElement> layoutEdit;
  float stepRun = 0;  // canvas units per physics step
  bool mesRun = false;
  int runTime = 0;
  int typeRun = 0;  // +1 opening, -1 closing
  bool pullUp = false;

  void Start() override;
  void FixedUpdate() override;
  void ButtonClick();
  void ButtonDown();
  void ButtonUp();
  void CloseItemOther();
  // While a row moves the list, the scroll area neither springs back nor glides.
  void TurnOffEffectScroll();
  void TurnOnEffectScroll();

 private:
  void StartRun(int direction);
};
