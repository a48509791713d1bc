#include "MessageShareFB.h"

void MessageShareFB::ButtonShareClick() {
  // The share dialog belongs to the social bridge, which has nothing to open on a desktop.
  ButtonCloseClick();
}
