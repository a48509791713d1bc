/*
 * Cycles the label's dots through a call that re-arms itself; CallStart cancels the pending one so
 * two chains never overlap.
 */
#include "TextLoading.h"

#include "AllLanguages.h"

void TextLoading::CallStart() {
  originText = AllLanguages::Text(AllLanguages::topLoading);
  CancelInvoke("UpdateText");
  numDots = 0;
  Invoke("UpdateText", 0.25f);
}

void TextLoading::UpdateText() {
  numDots = (numDots + 1) % 4;
  if (textLoading)
    textLoading->SetText(originText + std::string(static_cast<size_t>(numDots), '.'));
  Invoke("UpdateText", 1.0f);
}
