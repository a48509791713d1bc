// The hero's side of pickups and power-ups: what each item kind does when touched or spent.
#include "HeroController.h"

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
  (void)codeItem;
  (void)pointXItems;
  (void)useBuy;
}
