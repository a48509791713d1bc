/*
 * A tap on the invite button closes the box through ButtonCloseClick.
 */
#include "MessageInviteFB.h"

void MessageInviteFB::ButtonInviteClick() {
  ButtonCloseClick();
}
