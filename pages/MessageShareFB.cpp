/*
 * Hands the share to Modules, then closes the box.
 */
#include "MessageShareFB.h"

void MessageShareFB::ButtonShareClick() {
  Modules::ClickShareFB();
  ButtonCloseClick();
}
