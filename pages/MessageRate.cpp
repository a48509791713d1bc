/*
 * Records and saves the rate choice, then closes the box.
 */
#include "MessageRate.h"

void MessageRate::ButtonRateClick() {
  Modules::clickRate = 1;
  Modules::SaveRateGame();
  ButtonCloseClick();
}
