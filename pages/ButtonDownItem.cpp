/*
 * Opens and closes a shop row by changing its layout height a little on each physics step. Taps
 * and direct calls only set a direction through StartRun; FixedUpdate does the moving and, one
 * step after the last change, sets the final height and statusOpen. While mesRun is set, further
 * taps on the row are ignored. An opening also holds the scroll area still and starts closing the
 * other open rows.
 */
#include "ButtonDownItem.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"

void ButtonDownItem::Start() {
  if (!layoutEdit)
    if (engine::GameObject* up = gameObject().parent())
      if (engine::GameObject* row = up->parent())
        layoutEdit = row->GetComponent<engine::ui::LayoutElement>();
  if (myScrollrect) {
    originElas = myScrollrect->elasticity;
    originDeceler = myScrollrect->decelerationRate;
  }
  // Heights of 100 and 300 over 10 steps give 20 units a step. With a timeRun of 0 the first
  // FixedUpdate of a run goes straight to the final height.
  stepRun = timeRun > 0 ? (maxHeightItem - minHeightItem) / static_cast<float>(timeRun) : 0;
}

void ButtonDownItem::StartRun(int direction) {
  mesRun = true;
  runTime = 0;
  typeRun = direction;
}

void ButtonDownItem::ButtonClick() {
  if (statusOpen) {
    if (!mesRun) StartRun(-1);
  } else {
    ButtonDown();
  }
}

void ButtonDownItem::ButtonDown() {
  if (mesRun) return;
  StartRun(+1);
  TurnOffEffectScroll();
  const engine::Input& input = world().input();
  const float screenHeight = static_cast<float>(input.screenHeight());
  // Scales the pointer's y to reference units before the comparison: with a reference height of
  // 1280, y 320 on a 2560 pixel screen counts as 160. The first test keeps a zero height out of
  // the division.
  pullUp = screenHeight > 0 &&
           input.pointerPosition().y * Modules::KTCScenes.second / screenHeight < pointWorld;
  CloseItemOther();
}

void ButtonDownItem::ButtonUp() {
  if (mesRun) return;
  StartRun(-1);
}

void ButtonDownItem::CloseItemOther() {
  if (!listItems) return;
  for (size_t i = 0; i < listItems->childCount(); ++i) {
    engine::GameObject* handle = listItems->GetChild(i)->Find("AllElements/ButDown");
    auto* other = handle ? handle->GetComponent<ButtonDownItem>() : nullptr;
    if (other && other != this && other->statusOpen && !other->mesRun) other->StartRun(-1);
  }
}

void ButtonDownItem::TurnOffEffectScroll() {
  if (!myScrollrect) return;
  myScrollrect->elasticity = 0;
  myScrollrect->decelerationRate = 0;
}

void ButtonDownItem::TurnOnEffectScroll() {
  if (!myScrollrect) return;
  myScrollrect->elasticity = originElas;
  myScrollrect->decelerationRate = originDeceler;
  // The opening may have pulled the list past its end.
  myScrollrect->Clamp();
}

void ButtonDownItem::FixedUpdate() {
  if (!mesRun) return;
  if (runTime < timeRun) {
    ++runTime;
    const float change = stepRun * static_cast<float>(typeRun);
    if (layoutEdit) layoutEdit->preferredHeight += change;
    // The content moves by the same amount as the row grows, in the same step, so the two stay
    // together.
    if (typeRun > 0 && pullUp && objParent)
      if (auto* content = objParent->GetComponent<engine::ui::RectTransform>())
        content->SetAnchoredPosition({0, content->anchoredPosition().y + change});
    return;
  }
  if (typeRun > 0) {
    // Setting the height outright drops the rounding error that the added steps may have gathered.
    if (layoutEdit) layoutEdit->preferredHeight = maxHeightItem;
    statusOpen = true;
    TurnOnEffectScroll();
  } else {
    if (layoutEdit) layoutEdit->preferredHeight = minHeightItem;
    statusOpen = false;
  }
  mesRun = false;
  pullUp = false;
}
